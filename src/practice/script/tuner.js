  // The practice script's tuner (the key u): over the video, the note the
  // microphone hears in large letters, a needle from 50 cents flat to 50
  // sharp, and the lesson's six strings with the nearest one lit. The
  // program listens and gives each reading; screen readers hear it in
  // words, as a live region. u or Esc closes it (the program closes the
  // microphone).
  // (One part of the script: begin.js opens the function all parts share.)

  var tuner = null;  // {box, view} while it shows
  var tunerWanted = false;  // the program opened it: its readings show

  // The lesson's tuning, as its page names it (the program reads it).
  function tuningMeta() {
    var metas = document.getElementsByTagName('meta');
    for (var i = 0; i < metas.length; i++) {
      if (String(metas[i].getAttribute('name') || '').toLowerCase() === 'guitar-tuning') {
        return String(metas[i].getAttribute('content') || '').substring(0, 200);
      }
    }
    return '';
  }

  function tunerOpen() {
    return !!tuner;
  }

  function showTuner(view) {
    if (!ui) {
      makeUi();
    }
    if (!tuner) {
      var box = make('div', ui.root);
      box.setAttribute('role', 'status');
      box.setAttribute('aria-live', 'polite');
      box.onmousedown = stop;
      tuner = {box: box, view: null};
      tuner.view = view;
      showBar();
    }
    tuner.view = view;
    drawTuner();
  }

  function closeTuner() {
    if (!tuner) {
      return;
    }
    var shownTuner = tuner;
    tuner = null;
    if (shownTuner.box.parentNode) {
      shownTuner.box.parentNode.removeChild(shownTuner.box);
    }
  }

  function drawTuner() {
    if (!tuner || !tuner.view) {
      return;
    }
    var view = tuner.view, box = videoBox();
    var size = Math.max(12, Math.min(22, Math.round(box.height / 12)));
    var width = Math.max(160, Math.min(box.width * 0.8, size * 22));
    var height = size * 9.5;
    style(tuner.box, {display: 'block', position: 'fixed',
                      left: (box.left + (box.width - width) / 2) + 'px',
                      top: (box.top + Math.max(0, (box.height - height) / 2)) + 'px',
                      width: width + 'px', height: height + 'px', 'border-radius': '6px',
                      background: GROUND, 'pointer-events': 'auto'});
    tuner.box.setAttribute('aria-label', view.said);
    while (tuner.box.firstChild) {
      tuner.box.removeChild(tuner.box.firstChild);
    }
    var picture = svg('svg', tuner.box, {width: width, height: height, focusable: 'false',
                                         'aria-hidden': 'true'});
    picture.style.display = 'block';
    var middle = width / 2;
    var near = view.hearing && Math.abs(view.cents) <= 5;
    var colour = !view.hearing ? '#99a' : near ? '#5fd38d' : '#ffb13d';
    // The note, or a word that it listens.
    var name = svg('text', picture, {x: middle, y: size * 2.6, fill: colour,
                                     'font-size': view.hearing ? size * 2.4 : size,
                                     'text-anchor': 'middle', 'font-family': 'sans-serif',
                                     'font-weight': 'bold'});
    name.appendChild(document.createTextNode(view.hearing ? view.note : view.said));
    // The scale and its needle: -50 at the left, +50 at the right.
    var scaleY = size * 4.6, half = width * 0.4;
    svg('line', picture, {x1: middle - half, y1: scaleY, x2: middle + half, y2: scaleY,
                          stroke: '#778', 'stroke-width': 2});
    for (var c = -50; c <= 50; c += 10) {
      var tall = c === 0 ? size * 0.9 : size * 0.4;
      svg('line', picture, {x1: middle + half * c / 50, y1: scaleY - tall,
                            x2: middle + half * c / 50, y2: scaleY, stroke: '#aab',
                            'stroke-width': c === 0 ? 2 : 1});
    }
    if (view.hearing) {
      var at = middle + half * Math.max(-50, Math.min(50, view.cents)) / 50;
      svg('line', picture, {x1: at, y1: scaleY - size * 1.3, x2: at, y2: scaleY + size * 0.3,
                            stroke: colour, 'stroke-width': 3});
      var cents = svg('text', picture, {x: middle, y: scaleY + size * 1.6, fill: '#ddd',
                                        'font-size': size * 0.9, 'text-anchor': 'middle',
                                        'font-family': 'sans-serif'});
      cents.appendChild(document.createTextNode((view.cents > 0 ? '+' : '') + view.cents +
                                                ' ' + texts.tunerCents));
    }
    // The strings, from the lowest.
    var stringsY = height - size * 1.2, step = width / (view.strings.length + 1);
    tuner.lit = -1;
    for (var s = 0; s < view.strings.length; s++) {
      var lit = s === view.lit;
      if (lit) {
        tuner.lit = s;
        svg('rect', picture, {x: step * (s + 1) - size * 1.3, y: stringsY - size * 1.1,
                              width: size * 2.6, height: size * 1.5, rx: size * 0.3,
                              fill: colour});
      }
      var label = svg('text', picture, {x: step * (s + 1), y: stringsY, fill: lit ? '#111' : '#ddd',
                                        'font-size': size * 0.9, 'text-anchor': 'middle',
                                        'font-family': 'sans-serif'});
      label.appendChild(document.createTextNode(view.strings[s]));
    }
  }

  // u (the program's key) and Esc close it: the program hears of both as
  // the key u, and closes the microphone too.
  function tunerKey(event, key) {
    if (!tuner) {
      return false;
    }
    if (!(key && key.action === 'tuner') && isKey(event, ['Escape', 'Esc'])) {
      event.preventDefault();
      event.stopPropagation();
      closeTuner();
      press(byAction.tuner.key);
      return true;
    }
    return false;
  }

  function tunerState() {
    return tuner && tuner.view ?
        {note: tuner.view.note, cents: tuner.view.cents, said: tuner.box.getAttribute('aria-label'),
         strings: tuner.view.strings, lit: tuner.lit, rect: rect(tuner.box)} : null;
  }
