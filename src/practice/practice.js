// The practice script inside a lesson's page. It finds the page's main
// video, carries out what the program tells it (speed, loop marks and the
// pause before each repeat, sections, mirror and zoom, full screen, places
// to go), shows a small bar over the video, and reports the student's keys,
// the loop's passes and where the video is. The rules, the keys and the
// texts are the program's: it gives them as `setup` when it injects the
// script. ES5 throughout, and nothing that Internet Explorer 11 lacks unless
// it is tested for: Windows' page engine runs this too.
(function (setup) {
  'use strict';
  // One page's address as the program and the engine may each write it:
  // escapes read as what they stand for, no fragment, any letter case.
  function pageOf(url) {
    var page = String(url || '');
    var hash = page.indexOf('#');
    if (hash >= 0) {
      page = page.substring(0, hash);
    }
    try {
      page = decodeURIComponent(page);
    } catch (e) {}
    return page.toLowerCase();
  }
  // The script is for one page load of one page: a page that a link led to
  // from there is not the lesson's, and gets none of its practice.
  if (window.__corvantaPractice || pageOf(window.location.href) !== pageOf(setup.page)) {
    return;
  }
  var practice = {queue: [], load: setup.load};
  window.__corvantaPractice = practice;

  var texts = setup.texts;
  var byName = {}, byCode = {}, byAction = {};
  (function () {
    for (var i = 0; i < setup.keys.length; i++) {
      var k = setup.keys[i];
      for (var j = 0; j < k.names.length; j++) {
        byName[k.names[j]] = k;
      }
      byCode[k.code + (k.shift ? 's' : '')] = k;
      if (!byAction[k.action]) {
        byAction[k.action] = k;
      }
    }
  }());

  var video = null;
  var state = {speed: 100, loopStart: null, loopEnd: null, trainer: false, mirrored: false,
               watched: false, fill: false, restored: false, sections: [], pause: 0,
               view: {zoom: 1, x: 0.5, y: 0.5, low: 0.5, high: 0.5}};
  var ui = null;  // the bar, the note and the countdown, once made
  var hideTimer = 0, noteTimer = 0, holdTimer = 0, lastProgress = 0;
  var quietPause = false;   // a pause of the script's own, not the student's
  var countdown = null;     // the pause before a repeat, while it lasts
  var pageControls = null;  // the video's own `controls` while they are hidden
  var pageStyle = null;     // the video's own style while it fills the window
  var pageScroll = null;
  var pageTransform = null; // the video's own transform while the script sets one
  var pin = null;           // where the zoomed video stands, while it is zoomed
  var pointer = null;       // where the pointer is over the video
  var pageLoops = false;    // the page asked for its video to loop (see start)
  var drag = null;          // a drag of the zoomed picture

  // ---- Talking to the program -------------------------------------------

  // A message where the engine has them, otherwise a queue that the
  // program empties with take().
  function send(event) {
    event.load = setup.load;
    event.position = video ? video.currentTime : 0;
    event.duration = video && isFinite(video.duration) ? video.duration : null;
    event.paused = video ? video.paused : true;
    event.ended = video ? video.ended : false;
    var text = JSON.stringify(event);
    var handlers = window.webkit && window.webkit.messageHandlers;
    if (handlers && handlers.courseware) {
      handlers.courseware.postMessage(text);
    } else if (practice.queue.length < 200) {
      // Nobody may be taking them (a page view that is not the program's).
      practice.queue.push(text);
    }
  }
  practice.take = function () {
    var waiting = practice.queue;
    practice.queue = [];
    return JSON.stringify(waiting);
  };

  function press(key) {
    showBar();
    send({kind: 'key', key: key, pointer: pointedAt()});
  }

  // ---- Small helpers -----------------------------------------------------

  // A place in the video as the student reads it: 1:05, 1:02:03.
  function clock(seconds) {
    var s = Math.max(0, Math.floor(seconds || 0));
    var h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60;
    s = s % 60;
    return (h > 0 ? h + ':' + (m < 10 ? '0' : '') : '') + m + ':' + (s < 10 ? '0' : '') + s;
  }
  practice.clock = clock;

  // A text of the program's with its {names} filled in.
  function say(text, values) {
    return text.replace(/\{(\w+)\}/g, function (all, name) {
      return values.hasOwnProperty(name) ? values[name] : all;
    });
  }

  function now() {
    return new Date().getTime();
  }

  function editable(node) {
    var tag = node && node.tagName ? node.tagName.toLowerCase() : '';
    return !!node && (node.isContentEditable || tag === 'input' || tag === 'textarea' ||
                      tag === 'select');
  }

  // Where a key was typed: a field inside a shadow root shows to the
  // document only as its host, so the event's own path (where the engine
  // has one) or the focus inside the shadow roots tells.
  function typedIn(event) {
    var path = event.composedPath ? event.composedPath() : null;
    var node = path && path.length > 0 ? path[0] : event.target;
    while (node && node.shadowRoot && node.shadowRoot.activeElement) {
      node = node.shadowRoot.activeElement;
    }
    return node;
  }

  // Inline declarations that win over anything a page's style sheets say,
  // for an engine without shadow roots.
  function css(element, declarations) {
    var text = '';
    for (var name in declarations) {
      if (declarations.hasOwnProperty(name)) {
        text += name + ':' + declarations[name] + ' !important;';
      }
    }
    element.style.cssText = text;
  }

  function make(tag, parent) {
    var element = document.createElement(tag);
    if (parent) {
      parent.appendChild(element);
    }
    return element;
  }

  // What every element of the bar starts from, whatever the page styles.
  var RESET = {margin: '0', padding: '0', border: '0', 'box-sizing': 'border-box',
               'font-family': 'sans-serif', 'font-weight': 'normal', 'font-style': 'normal',
               'letter-spacing': 'normal', 'text-transform': 'none', 'text-decoration': 'none',
               'text-align': 'left', 'text-indent': '0', 'white-space': 'nowrap',
               visibility: 'inherit', float: 'none', 'vertical-align': 'middle',
               'line-height': 'normal', color: '#fff', background: 'transparent',
               'box-shadow': 'none', 'min-width': '0', 'max-width': 'none', width: 'auto',
               height: 'auto', position: 'static', opacity: '1', direction: 'ltr'};

  function style(element, extra) {
    var all = {}, name;
    for (name in RESET) {
      if (RESET.hasOwnProperty(name)) {
        all[name] = RESET[name];
      }
    }
    for (name in extra) {
      if (extra.hasOwnProperty(name)) {
        all[name] = extra[name];
      }
    }
    css(element, all);
  }

  function hide(element) {
    element.style.setProperty('display', 'none', 'important');
  }

  function shown(element) {
    return element.style.display !== 'none';
  }

  // ---- Where the video is ------------------------------------------------

  // The video's box on the screen: its place on the page, the whole window
  // while it fills it, or, while zoomed, the place it keeps on the page.
  function videoBox() {
    if (state.fill) {
      return {left: 0, top: 0, width: document.documentElement.clientWidth,
              height: document.documentElement.clientHeight};
    }
    var r = (pin ? pin.holder : video).getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  }

  // The point of the picture under the pointer, from 0 to 1 each way; none
  // while the pointer is not over the video.
  function pointedAt() {
    if (!pointer || !video) {
      return null;
    }
    var box = videoBox();
    if (box.width <= 0 || box.height <= 0) {
      return null;
    }
    var v = state.view, mirror = state.mirrored ? -1 : 1;
    var x = v.x + mirror * ((pointer.x - box.left) / box.width - 0.5) / v.zoom;
    var y = v.y + ((pointer.y - box.top) / box.height - 0.5) / v.zoom;
    return {x: Math.max(0, Math.min(1, x)), y: Math.max(0, Math.min(1, y))};
  }

  // ---- The bar -----------------------------------------------------------

  // Icons on a 16 x 16 grid, drawn as single paths.
  var ICONS = {
    slower: 'M3 7h10v2H3z',
    faster: 'M7 3h2v4h4v2H9v4H7V9H3V7h4z',
    loop: 'M4 5h6V3l3 3-3 3V7H5v4H3V6a1 1 0 0 1 1-1zm8 6H6v2l-3-3 3-3v2h5V5h2v5a1 1 0 0 1-1 1z',
    trainer: 'M2 12l4-4 3 3 4-5V8h1V3H9v1h2.6L9 8.2 6 5.2 1 10.2z',
    mirror: 'M7 1h2v14H7zM1 4l5 4-5 4zM15 4v8l-5-4z',
    watched: 'M6 10.6L3 7.6 1.6 9 6 13.4 14.4 5 13 3.6z',
    fullScreen: 'M1 1h5v2H3v3H1zm9 0h5v5h-2V3h-3zM1 10h2v3h3v2H1zm12 0h2v5h-5v-2h3z',
    saveSection: 'M4 1h8v14l-4-3-4 3zm2 2v8l2-1.5 2 1.5V3z',
    pause: 'M4 1h8v2h-1v2.5L8.6 8l2.4 2.5V13h1v2H4v-2h1v-2.5L7.4 8 5 5.5V3H4zm3 2v2.2L8 6.3l1-1.1V3z',
    zoom: 'M6.5 1a5.5 5.5 0 0 1 4.4 8.8l4 4-1.4 1.4-4-4A5.5 5.5 0 1 1 6.5 1zm0 2a3.5 3.5 0 1 0 ' +
          '0 7 3.5 3.5 0 0 0 0-7z',
    play: 'M4 2l10 6-10 6z',
    playing: 'M3 2h4v12H3zm6 0h4v12H9z'
  };

  function icon(name, size) {
    var svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('viewBox', '0 0 16 16');
    svg.setAttribute('width', String(size));
    svg.setAttribute('height', String(size));
    svg.setAttribute('aria-hidden', 'true');
    svg.setAttribute('focusable', 'false');
    var path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    path.setAttribute('d', ICONS[name]);
    path.setAttribute('fill', 'currentColor');
    svg.appendChild(path);
    return svg;
  }

  function button(onClick) {
    var b = make('button');
    b.type = 'button';  // before it is in the page: Internet Explorer fixes it then
    b.tabIndex = -1;    // the keys are the keyboard's way; the page keeps its own order
    b.onclick = onClick;
    b.onmousedown = stop;
    return b;
  }

  // The bar stands over the video's top edge, away from the video's own
  // controls, in a shadow root where the engine has one, so that its
  // styles and the page's stay apart; elsewhere every element carries its
  // own styles, set so that they win.
  var ORDER = ['playPause', 'slower', 'speed', 'faster', 'loop', 'sections', 'saveSection',
               'trainer', 'pause', 'mirror', 'zoom', 'position', 'time', 'watched',
               'fullScreen'];

  function makeUi() {
    var host = make('div');
    host.setAttribute('data-courseware', 'practice');
    var root = host.attachShadow ? host.attachShadow({mode: 'closed'}) : host;
    var bar = make('div', root);
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', texts.bar);
    var items = {};
    for (var i = 0; i < ORDER.length; i++) {
      var name = ORDER[i], item;
      if (name === 'speed') {
        item = button(click('normal'));
        item.appendChild(document.createTextNode(''));
      } else if (name === 'position') {
        item = make('input');
        item.type = 'range';  // before it is in the page, as for buttons
        item.min = '0';
        item.step = 'any';
        item.setAttribute('aria-label', texts.position);
        item.onchange = item.oninput = seekFromSlider;
        item.onmousedown = stop;
      } else if (name === 'time' || name === 'sections') {
        item = make('span');
        if (name === 'time') {
          item.appendChild(document.createTextNode(''));
        }
      } else {
        item = button(click(name));
      }
      bar.appendChild(item);
      items[name] = item;
    }
    var note = make('div', root);
    note.setAttribute('role', 'status');
    note.appendChild(document.createTextNode(''));
    var count = make('div', root);
    count.setAttribute('aria-hidden', 'true');
    count.appendChild(document.createTextNode(''));
    document.body.appendChild(host);
    ui = {host: host, bar: bar, items: items, note: note, countdown: count, marks: [],
          amounts: []};
  }

  function stop(event) {
    // A click on the bar is the bar's, not the video's or the page's.
    if (event.stopPropagation) {
      event.stopPropagation();
    }
  }

  function click(action, key) {
    return function (event) {
      if (event.preventDefault) {
        event.preventDefault();
      }
      var known = key || (byAction[action] && byAction[action].key);
      if (known) {
        press(known);
      }
    };
  }

  function seekFromSlider() {
    if (video) {
      video.currentTime = parseFloat(ui.items.position.value) || 0;
    }
  }

  // The page's own controls give way while the picture is mirrored or
  // zoomed: their time would read backwards, or they would stand over
  // the picture. The bar offers play, the position and the time instead,
  // and the page gets its controls back as it had them.
  function followControls() {
    var hideThem = state.mirrored || state.view.zoom > 1;
    if (hideThem && pageControls === null) {
      pageControls = video.controls;
      video.controls = false;
    } else if (!hideThem && pageControls !== null) {
      video.controls = pageControls;
      pageControls = null;
    }
  }

  function labelled(element, label, pressed) {
    element.setAttribute('aria-label', label);
    element.title = label;
    if (pressed !== undefined) {
      element.setAttribute('aria-pressed', pressed ? 'true' : 'false');
    }
  }

  function loopText() {
    if (state.loopStart !== null && state.loopEnd !== null) {
      return say(texts.loopSpan, {start: clock(state.loopStart), end: clock(state.loopEnd)});
    }
    if (state.loopStart !== null) {
      return say(texts.loopFrom, {start: clock(state.loopStart)});
    }
    return texts.loopNone;
  }

  function loopingSection() {
    for (var i = 0; i < state.sections.length; i++) {
      var s = state.sections[i];
      if (s.start === state.loopStart && s.end === state.loopEnd) {
        return s.number;
      }
    }
    return 0;
  }

  function drawMarks(size, font) {
    var holder = ui.items.sections;
    while (holder.firstChild) {
      holder.removeChild(holder.firstChild);
    }
    ui.marks = [];
    var looping = loopingSection();
    for (var i = 0; i < state.sections.length; i++) {
      var s = state.sections[i];
      var mark = button(click('section', String(s.number)));
      mark.appendChild(document.createTextNode(String(s.number)));
      labelled(mark, say(texts.section, {number: s.number, start: clock(s.start),
                                         end: clock(s.end)}), s.number === looping);
      style(mark, {display: 'inline-block', height: size + 'px', 'line-height': size + 'px',
                   width: Math.round(size * 0.62) + 'px', 'font-size': font + 'px',
                   'font-weight': 'bold', 'text-align': 'center', cursor: 'pointer',
                   color: s.number === looping ? '#1c1c24' : '#fff',
                   background: s.number === looping ? '#ffd24d' : 'rgba(255, 255, 255, 0.16)',
                   'border-radius': '3px', margin: '0 1px'});
      holder.appendChild(mark);
      ui.marks.push({number: s.number, element: mark, looping: s.number === looping});
    }
  }

  // One line over the top of the video, never wider than it and at most a
  // fifth of its height (a little more in full screen, where there is
  // room). While the video shows its own controls, WebKit's stand in its
  // top corners, and the bar stands between them. The state (speed, loop,
  // trainer, mirror, and a pause or a zoom that is on) always shows; what
  // does not fit gives way, the least needed first (a pair together), and
  // the position takes what is left.
  var CORNER = 56;  // WebKit's corner buttons, with their margin
  var SLIDER = 48;  // the position at its narrowest

  function giveWay() {
    var order = [['watched'], ['slower', 'faster'], ['saveSection'], ['fullScreen']];
    if (!state.pause) {
      order.push(['pause']);
    }
    if (state.view.zoom === 1) {
      order.push(['zoom']);
    }
    // A pause's or a zoom's amount, then the sections' marks from the
    // highest number, the one that loops last.
    order.push(ui.amounts);
    for (var i = ui.marks.length - 1; i >= 0; i--) {
      if (!ui.marks[i].looping) {
        order.push([ui.marks[i].element]);
      }
    }
    order.push(['time'], ['position'], ['playPause']);
    return order;
  }

  function drawBar() {
    var box = videoBox();
    var items = ui.items;
    var size = Math.max(12, Math.min(state.fill ? 40 : 28, Math.floor(box.height / 5)));
    var font = Math.max(9, Math.round(size * 0.45));
    var gap = Math.round(size / 6);
    var active = '#ffd24d';
    var controlsHidden = pageControls !== null;
    var corners = video.controls && !document.documentMode ? CORNER : 0;
    var room = box.width - 2 * corners;
    style(ui.host, {position: 'fixed', left: box.left + 'px', top: box.top + 'px',
                    width: box.width + 'px', height: size + 'px', 'z-index': '2147483647',
                    display: 'block', 'pointer-events': 'none',
                    'text-align': corners ? 'center' : 'left'});
    style(ui.bar, {display: 'inline-block', height: size + 'px', 'max-width': room + 'px',
                   overflow: 'hidden', background: 'rgba(20, 20, 28, 0.82)',
                   'border-radius': corners ? '0 0 ' + Math.round(size / 4) + 'px ' +
                                              Math.round(size / 4) + 'px'
                                            : '0 0 ' + Math.round(size / 4) + 'px 0',
                   'font-size': font + 'px', 'line-height': size + 'px',
                   'pointer-events': 'auto'});
    drawMarks(size, font);
    ui.amounts = [];
    for (var name in items) {
      if (!items.hasOwnProperty(name)) {
        continue;
      }
      var item = items[name];
      var on = name === 'loop' ? state.loopStart !== null :
               name === 'trainer' ? state.trainer :
               name === 'mirror' ? state.mirrored :
               name === 'watched' ? state.watched :
               name === 'fullScreen' ? state.fill :
               name === 'pause' ? state.pause > 0 :
               name === 'zoom' ? state.view.zoom > 1 : false;
      // Play, the position and the time stand in for the page's controls;
      // the page's own full-screen button is there while they are.
      var visible = name === 'playPause' || name === 'position' || name === 'time' ?
                    controlsHidden :
                    name === 'fullScreen' ? !video.controls :
                    name === 'sections' ? state.sections.length > 0 : true;
      var look = {display: visible ? 'inline-block' : 'none', height: size + 'px',
                  'line-height': size + 'px', color: on ? active : '#fff',
                  'font-size': font + 'px', cursor: 'pointer', 'text-align': 'center'};
      if (item.tagName.toLowerCase() === 'button' && name !== 'speed') {
        look['min-width'] = size + 'px';
        while (item.firstChild) {
          item.removeChild(item.firstChild);
        }
        var picture = name === 'playPause' ? (video.paused ? 'play' : 'playing') : name;
        item.appendChild(icon(picture, Math.round(size * 0.6)));
        // A pause or a zoom that is on says how much, in short.
        var much = name === 'pause' && state.pause > 0 ? state.pause + 's' :
                   name === 'zoom' && state.view.zoom > 1 ? state.view.zoom + '\u00d7' : '';
        if (much) {
          var text = make('span', item);
          ui.amounts.push(text);
          text.appendChild(document.createTextNode(much));
          style(text, {'font-size': font + 'px', 'font-weight': 'bold', color: active,
                       'margin-left': '2px'});
          look.padding = '0 ' + gap + 'px 0 ' + Math.round(gap / 2) + 'px';
        }
        var label = name === 'loop' ? loopText() :
                    name === 'playPause' ? (video.paused ? texts.play : texts.pause) :
                    name === 'pause' ? (state.pause > 0 ?
                                        say(texts.pauseSeconds, {seconds: state.pause}) :
                                        texts.pauseNone) :
                    name === 'zoom' ? (state.view.zoom > 1 ?
                                       say(texts.zoomLevel, {zoom: state.view.zoom}) :
                                       texts.wholePicture) :
                    byAction[name] ? byAction[name].label : name;
        labelled(item, label, name === 'playPause' ? undefined : on);
      } else if (name === 'speed') {
        look.padding = '0 ' + gap + 'px';
        look['font-weight'] = 'bold';
        look.color = state.speed !== 100 ? active : '#fff';
        item.firstChild.nodeValue = state.speed + '%';
        labelled(item, say(texts.speed, {speed: state.speed}) +
                 (byAction.normal ? ' \u2013 ' + byAction.normal.label : ''));
      } else if (name === 'time') {
        look.padding = '0 ' + gap + 'px';
        look.cursor = 'default';
        item.firstChild.nodeValue = clock(video.currentTime);
      } else if (name === 'position') {
        look.width = SLIDER + 'px';
        look.margin = '0 ' + gap + 'px';
        item.max = String(isFinite(video.duration) ? video.duration : 0);
        item.value = String(video.currentTime);
      } else if (name === 'sections') {
        look.padding = '0 ' + Math.round(gap / 2) + 'px';
        look.cursor = 'default';
      }
      style(item, look);
    }
    var order = giveWay();
    for (var i = 0; i < order.length && ui.bar.scrollWidth > room; i++) {
      for (var j = 0; j < order[i].length; j++) {
        var gone = order[i][j];
        hide(typeof gone === 'string' ? items[gone] : gone);
      }
    }
    if (shown(items.position)) {
      var wider = Math.min(240, SLIDER + room - ui.bar.scrollWidth);
      items.position.style.setProperty('width', wider + 'px', 'important');
    }
  }

  function showBar() {
    if (!video) {
      return;
    }
    if (!ui) {
      makeUi();
    }
    drawBar();
    drawNote();
    drawCountdown();
    clearTimeout(hideTimer);
    hideTimer = setTimeout(hideBar, 2000);
  }

  function hideBar() {
    if (ui && !noteShown() && !countdown) {
      hide(ui.host);
    } else if (ui) {
      ui.bar.style.setProperty('visibility', 'hidden', 'important');
    }
  }

  // ---- The note and the countdown, over the middle of the video ----------

  var noteWords = '', noteUntil = 0;

  function noteShown() {
    return noteWords !== '' && (noteUntil === 0 || now() < noteUntil);
  }

  function drawNote() {
    if (!ui) {
      return;
    }
    var box = videoBox();
    var visible = noteShown();
    var size = Math.max(11, Math.min(16, Math.round(box.height / 12)));
    ui.note.firstChild.nodeValue = visible ? noteWords : '';
    style(ui.note, {display: visible ? 'block' : 'none', position: 'fixed',
                    left: (box.left + box.width * 0.05) + 'px', width: (box.width * 0.9) + 'px',
                    top: (box.top + box.height * 0.3) + 'px', 'white-space': 'normal',
                    'text-align': 'center', 'font-size': size + 'px', 'line-height': '1.35',
                    padding: '6px 8px', 'border-radius': '6px',
                    background: 'rgba(20, 20, 28, 0.86)', 'pointer-events': 'none'});
  }

  function showNote(words, ms) {
    noteWords = words;
    noteUntil = ms > 0 ? now() + ms : 0;
    showBar();
    clearTimeout(noteTimer);
    if (ms > 0) {
      noteTimer = setTimeout(function () {
        noteWords = '';
        drawNote();
        if (ui.bar.style.visibility === 'hidden') {
          hideBar();
        }
      }, ms);
    }
  }

  // The seconds left of the pause before a repeat, in large digits.
  function drawCountdown() {
    if (!ui) {
      return;
    }
    var box = videoBox();
    var left = countdown ? Math.max(1, Math.ceil((countdown.until - now()) / 1000)) : 0;
    var size = Math.max(24, Math.round(box.height * 0.4));
    ui.countdown.firstChild.nodeValue = countdown ? String(left) : '';
    style(ui.countdown, {display: countdown ? 'block' : 'none', position: 'fixed',
                         left: (box.left + box.width / 2 - size) + 'px', width: 2 * size + 'px',
                         top: (box.top + box.height / 2 - size * 0.6) + 'px',
                         height: Math.round(size * 1.2) + 'px', 'font-size': size + 'px',
                         'line-height': Math.round(size * 1.2) + 'px', 'font-weight': 'bold',
                         'text-align': 'center', color: '#fff',
                         'text-shadow': '0 0 8px rgba(0, 0, 0, 0.9)',
                         'pointer-events': 'none'});
  }

  // ---- Looking at the picture: mirror, zoom, full screen -----------------

  var clipPath = !!(window.CSS && CSS.supports && CSS.supports('clip-path', 'inset(1px)'));

  // While zoomed, the video stands fixed over its own place on the page,
  // which an empty box of its size keeps: a video scaled where it stands
  // would make the page larger. It is cut to that place: clip-path where
  // the engine has it for every element (WebKit), clip where not (Internet
  // Explorer applies clip-path to SVG only, and clip to fixed elements).
  // WebKitGTK's player stands still for good when the video's box is made
  // anew (its position changes) while it plays: the change is made while
  // the video is paused, and it plays on two frames later.
  function whileStill(change) {
    var playing = !video.paused;
    if (playing) {
      quietPause = true;
      video.pause();
    }
    change();
    if (playing) {
      requestAnimationFrame(function () {
        requestAnimationFrame(play);
      });
    }
  }

  function pinned(on) {
    if (on !== !!pin) {
      whileStill(function () {
        pinnedNow(on);
      });
    } else if (pin) {
      placePinned();
    }
  }

  function pinnedNow(on) {
    if (on && !pin) {
      var look = window.getComputedStyle(video);
      var holder = make('span');
      holder.setAttribute('data-courseware', 'place');
      holder.setAttribute('aria-hidden', 'true');
      // The place stands where the video stood: in the flow, or where the
      // page put it (positioned on its own, or moved from its place).
      var placed = look.position === 'absolute' || look.position === 'relative' ||
                   look.position === 'fixed' || look.position === 'sticky';
      css(holder, {display: look.display === 'inline' ? 'inline-block' : look.display,
                   position: placed ? look.position : 'static',
                   left: placed ? look.left : 'auto', top: placed ? look.top : 'auto',
                   right: placed ? look.right : 'auto', bottom: placed ? look.bottom : 'auto',
                   width: video.offsetWidth + 'px', height: video.offsetHeight + 'px',
                   'margin-top': look.marginTop, 'margin-right': look.marginRight,
                   'margin-bottom': look.marginBottom, 'margin-left': look.marginLeft,
                   'vertical-align': look.verticalAlign, float: look.cssFloat || 'none',
                   visibility: 'hidden', padding: '0', border: '0'});
      video.parentNode.insertBefore(holder, video);
      var s = video.style;
      pin = {holder: holder, was: {position: s.position, left: s.left, top: s.top,
                                   width: s.width, height: s.height, margin: s.margin,
                                   zIndex: s.zIndex}};
    } else if (!on && pin) {
      var was = pin.was;
      for (var name in was) {
        if (was.hasOwnProperty(name)) {
          video.style[name] = was[name];
        }
      }
      pin.holder.parentNode.removeChild(pin.holder);
      pin = null;
    }
    if (pin) {
      placePinned();
    }
  }

  function placePinned() {
    if (pin) {
      var r = pin.holder.getBoundingClientRect();
      var st = video.style;
      st.position = 'fixed';
      st.left = '0px';
      st.top = '0px';
      st.width = r.width + 'px';
      st.height = r.height + 'px';
      st.margin = '0';
      st.zIndex = '2147483640';
      // A transformed box around the video holds its fixed boxes itself:
      // where the video's corner lands at (0, 0), untransformed, says how
      // far that box is from the window's corner.
      var transform = st.transform, msTransform = st.msTransform;
      st.transform = 'none';
      if ('msTransform' in st) {
        st.msTransform = 'none';
      }
      var origin = video.getBoundingClientRect();
      st.left = (r.left - origin.left) + 'px';
      st.top = (r.top - origin.top) + 'px';
      st.transform = transform;
      if ('msTransform' in st) {
        st.msTransform = msTransform;
      }
    }
  }

  function view() {
    var v = state.view;
    var zoomed = v.zoom > 1;
    // A video is zoomed once it has its first picture: its size is known
    // then (a box measured before would be the engine's stand-in), and
    // WebKitGTK's player, still loading, can stand still for good when the
    // video's box is made anew.
    if (zoomed && video.readyState < 2) {
      return;
    }
    var mine = state.mirrored || zoomed;
    if (mine && pageTransform === null) {
      pageTransform = video.style.transform || '';
    }
    pinned(zoomed && !state.fill);
    var transform = pageTransform || '', origin = '', clip = '';
    if (mine && !zoomed) {
      transform = 'scaleX(-1)';
    } else if (mine) {
      // Picture point (x, y) at the middle of the box, `zoom` times larger,
      // mirrored about the box's middle.
      var box = videoBox(), w = box.width, h = box.height, z = v.zoom;
      var m = state.mirrored ? -1 : 1;
      var e = w / 2 - m * z * v.x * w, f = h / 2 - z * v.y * h;
      transform = 'matrix(' + m * z + ',0,0,' + z + ',' + e + ',' + f + ')';
      origin = '0 0';
      var top = (v.y - 0.5 / z) * h, bottom = (v.y + 0.5 / z) * h;
      var left = (v.x - 0.5 / z) * w, right = (v.x + 0.5 / z) * w;
      clip = clipPath ? 'inset(' + top + 'px ' + (w - right) + 'px ' + (h - bottom) + 'px ' +
                        left + 'px)'
                      : 'rect(' + top + 'px, ' + right + 'px, ' + bottom + 'px, ' + left + 'px)';
    } else {
      pageTransform = null;
    }
    var s = video.style;
    s.transformOrigin = origin;
    s.transform = transform;
    if ('msTransform' in s) {
      s.msTransformOrigin = origin;
      s.msTransform = transform;
    }
    if (clipPath) {
      s.clipPath = clip;
    } else {
      s.clip = clip || 'auto';
    }
    followControls();
  }

  // Full screen is the video filling the page's window, which the program
  // makes full screen: the engine's own full screen would show the video
  // alone, without the bar.
  function fill(on) {
    if (on === state.fill) {
      return;
    }
    whileStill(function () {
      fillNow(on);
    });
    view();
    send({kind: 'fill', on: on});
    showBar();
  }

  function fillNow(on) {
    if (on) {
      pinnedNow(false);
      state.fill = true;
      pageStyle = video.style.cssText;
      pageScroll = {x: window.pageXOffset, y: window.pageYOffset};
      var s = video.style;
      s.position = 'fixed';
      s.left = '0';
      s.top = '0';
      s.width = '100%';
      s.height = '100%';
      s.maxWidth = 'none';
      s.maxHeight = 'none';
      s.margin = '0';
      s.zIndex = '2147483640';
      s.background = '#000';
      s.objectFit = 'contain';
    } else {
      state.fill = false;
      video.style.cssText = pageStyle;
      window.scrollTo(pageScroll.x, pageScroll.y);
      if (state.view.zoom > 1) {
        pinnedNow(true);
      }
    }
  }

  function fullScreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement ||
           document.msFullscreenElement || null;
  }

  function leaveEngineFullScreen() {
    var leave = document.exitFullscreen || document.webkitExitFullscreen ||
                document.msExitFullscreen;
    if (leave) {
      leave.call(document);
    }
  }

  // The video's own full-screen button: the engine shows the video alone,
  // or refuses when the program fills the window instead. Either way the
  // video fills the window.
  function engineFullScreen(event) {
    if (fullScreenElement() === video) {
      leaveEngineFullScreen();
      fill(true);
    } else if (event.type.toLowerCase().indexOf('error') >= 0 && event.target === video) {
      fill(true);
    }
  }

  // Dragging the zoomed picture looks around it, never past its edges.
  function startDrag(event) {
    if (state.view.zoom <= 1 || event.button !== 0) {
      return;
    }
    event.preventDefault();
    drag = {x: event.clientX, y: event.clientY, cx: state.view.x, cy: state.view.y};
  }

  function moveDrag(event) {
    if (!drag) {
      return;
    }
    var box = videoBox(), v = state.view, mirror = state.mirrored ? -1 : 1;
    var x = drag.cx - mirror * (event.clientX - drag.x) / (box.width * v.zoom);
    var y = drag.cy - (event.clientY - drag.y) / (box.height * v.zoom);
    v.x = Math.max(v.low, Math.min(v.high, x));
    v.y = Math.max(v.low, Math.min(v.high, y));
    view();
  }

  function endDrag() {
    if (!drag) {
      return;
    }
    drag = null;
    send({kind: 'view', x: state.view.x, y: state.view.y});
  }

  // ---- Playing -----------------------------------------------------------

  // The loop is held on a fast timer: the video's own time reports come
  // only four times a second. At its end the pass is told; with a pause
  // before each repeat the video stands at the loop's start for that long.
  function hold() {
    if (!video || countdown || state.loopStart === null || state.loopEnd === null) {
      return;
    }
    var t = video.currentTime;
    // A loop that ends where the video does finds it ended, and paused:
    // it plays again from the loop's start.
    var ended = video.ended;
    if (t >= state.loopEnd || ended) {
      send({kind: 'pass'});
      if (state.pause > 0 && (!video.paused || ended)) {
        startCountdown();
      } else {
        // (Ended, it plays first: a seek made in a player at its end may
        // never finish.)
        if (ended) {
          play();
        }
        video.currentTime = state.loopStart;
      }
    } else if (t < state.loopStart - 0.25) {
      video.currentTime = state.loopStart;
    }
  }

  function startCountdown() {
    quietPause = true;
    video.pause();
    video.currentTime = state.loopStart;
    countdown = {until: now() + state.pause * 1000,
                 timer: setInterval(tickCountdown, 100)};
    showBar();
  }

  function tickCountdown() {
    if (!countdown) {
      return;
    }
    if (now() < countdown.until) {
      drawCountdown();
      return;
    }
    stopCountdown();
    play();
  }

  function stopCountdown() {
    if (!countdown) {
      return;
    }
    clearInterval(countdown.timer);
    countdown = null;
    drawCountdown();
  }

  // Not before the first picture is there: WebKitGTK's player can lose a
  // play that comes while it is still loading and a seek lands, and the
  // video then stands still. `then` runs once the video is at its place.
  // The engine may never tell the seek's end (a seek it carried out as
  // part of another, a page that swallows the event): after a few seconds
  // `then` runs all the same.
  var kSeekLatestMs = 4000;
  function seek(to, then) {
    var finished = false, timer = 0, going = false;
    var done = function () {
      if (finished) {
        return;
      }
      finished = true;
      clearTimeout(timer);
      video.removeEventListener('seeked', done, false);
      then();
    };
    var go = function () {
      video.removeEventListener('loadeddata', go, false);
      if (going) {
        return;
      }
      going = true;
      if (then) {
        video.addEventListener('seeked', done, false);
      }
      video.currentTime = Math.max(0, to);
    };
    if (then) {
      timer = setTimeout(function () {
        go();
        done();
      }, kSeekLatestMs);
    }
    if (video.readyState >= 2) {
      go();
    } else {
      video.addEventListener('loadeddata', go, false);
    }
  }

  // The page's autoplay has yet to start the video.
  function autoplayToCome() {
    return video.autoplay && video.paused && video.played.length === 0;
  }

  function play() {
    var started = video.play();
    if (started && started['catch']) {
      started['catch'](function () {});  // autoplay not allowed here
    }
  }

  // A play the script means to happen, made sure of: WebKitGTK's player
  // can drop a play that comes while it is still busy with a seek, and the
  // video then stands paused. Until the student pauses it, it is asked
  // again a second and a half later, three times at most.
  var surely = {timer: 0, tries: 0};
  function playSurely() {
    clearTimeout(surely.timer);
    surely.tries = 0;
    play();
    surely.timer = setTimeout(checkPlaying, 1500);
  }
  function checkPlaying() {
    surely.timer = 0;
    if (!video.paused || video.ended || countdown || surely.tries >= 3) {
      return;
    }
    surely.tries++;
    play();
    surely.timer = setTimeout(checkPlaying, 1500);
  }
  function notSurely() {
    clearTimeout(surely.timer);
    surely.timer = 0;
  }

  // On a busy machine WebKitGTK's player may stay where a seek left it
  // though the video says it plays (its data came back at a moment the
  // engine missed); another seek starts it. A video of the course's own
  // files that plays yet has stood at one place for two seconds gets a
  // seek to that place, three at most for one stand. Videos from the
  // network are left alone: theirs may be a real wait for data.
  var stand = {at: -1, since: 0, nudges: 0, timer: 0};

  function watchStand(on) {
    clearInterval(stand.timer);
    stand.timer = on ? setInterval(checkStand, 500) : 0;
    stand.at = -1;
    stand.nudges = 0;
  }

  function checkStand() {
    var at = video.currentTime;
    if (video.paused || video.ended || video.readyState < 1 || video.playbackRate === 0 ||
        /^(https?|blob):/i.test(video.currentSrc)) {
      stand.at = -1;
      return;
    }
    if (at !== stand.at) {
      stand.at = at;
      stand.since = now();
      stand.nudges = 0;
    } else if (stand.nudges < 3 && now() - stand.since >= 2000) {
      stand.nudges++;
      stand.since = now();
      video.currentTime = at;
    }
  }

  // A place and a speed at once (a lesson picked up again) are set while
  // the video is paused, and it plays on from there once it is at its
  // place: WebKitGTK changes the speed by a seek of its own, and a play
  // that comes meanwhile (the page's autoplay, as it starts) can be lost.
  function moveWithSpeed(to, speed, playAfter) {
    var playing = !video.paused || autoplayToCome() || playAfter;
    video.autoplay = false;
    if (!video.paused) {
      quietPause = true;
      video.pause();
    }
    setSpeed(speed);
    seek(to, function () {
      if (playing) {
        playSurely();
      }
    });
  }

  function setSpeed(speed) {
    video.preservesPitch = true;
    video.webkitPreservesPitch = true;
    video.defaultPlaybackRate = speed / 100;
    video.playbackRate = speed / 100;
  }

  practice.apply = function (command) {
    if (command.load !== setup.load) {
      return 'another page';
    }
    if (!video) {
      return 'no video';
    }
    var c = command;
    var to = typeof c.seekTo === 'number' ? c.seekTo :
             typeof c.seekBy === 'number' ? video.currentTime + c.seekBy : null;
    if (to !== null || typeof c.play === 'boolean' || c.loop) {
      stopCountdown();
    }
    if (c.speed) {
      state.speed = c.speed;
      if (to !== null || (autoplayToCome() && c.speed / 100 !== video.playbackRate)) {
        moveWithSpeed(to !== null ? to : video.currentTime, c.speed, c.play === true);
        to = null;
        c.play = null;
      } else {
        setSpeed(c.speed);
      }
    }
    if (c.loop) {
      state.loopStart = typeof c.loop.start === 'number' ? c.loop.start : null;
      state.loopEnd = typeof c.loop.end === 'number' ? c.loop.end : null;
      // The fast timer runs only while there is a loop to hold.
      clearInterval(holdTimer);
      holdTimer = state.loopEnd !== null ? setInterval(hold, 50) : 0;
    }
    if (c.sections) {
      state.sections = c.sections;
    }
    if (typeof c.pause === 'number') {
      state.pause = c.pause;
    }
    if (typeof c.trainer === 'boolean') {
      state.trainer = c.trainer;
    }
    if (typeof c.mirrored === 'boolean') {
      state.mirrored = c.mirrored;
    }
    if (c.view) {
      state.view = c.view;
    }
    if (typeof c.mirrored === 'boolean' || c.view) {
      view();
    }
    if (typeof c.watched === 'boolean') {
      state.watched = c.watched;
    }
    if (typeof c.fill === 'boolean') {
      fill(c.fill);
    }
    // A loop made where the video has ended plays from the loop's start
    // (playing first: a seek in a player at its end may never finish).
    if (to !== null && video.ended && c.loop && state.loopEnd !== null) {
      play();
    }
    if (to !== null) {
      if (c.play === true) {
        seek(to, play);
        c.play = null;
      } else {
        seek(to);
      }
    }
    if (c.play === true) {
      play();
    } else if (c.play === false) {
      video.pause();
    }
    if (c.restore) {
      state.restored = true;
    }
    if (c.note) {
      showNote(say(c.note, {time: clock(c.noteTime)}), c.noteMs || 0);
    } else if (!c.restore) {
      showBar();
    }
    return 'ok';
  };

  // For the program's own checks: what the page does now, and where its
  // parts are on the screen.
  function rect(element) {
    if (!element || !shown(element) || !ui || !shown(ui.host)) {
      return null;
    }
    var r = element.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  }

  practice.state = function () {
    var look = video ? window.getComputedStyle(video) : null;
    var items = [], rows = [], marks = [];
    if (ui && shown(ui.host)) {
      for (var name in ui.items) {
        if (ui.items.hasOwnProperty(name) && shown(ui.items[name])) {
          items.push(name);
          var top = Math.round(ui.items[name].getBoundingClientRect().top);
          if (rows.indexOf(top) < 0) {
            rows.push(top);
          }
        }
      }
      for (var i = 0; i < ui.marks.length; i++) {
        if (shown(ui.marks[i].element)) {
          marks.push({number: ui.marks[i].number, looping: ui.marks[i].looping,
                      label: ui.marks[i].element.getAttribute('aria-label')});
        }
      }
    }
    return JSON.stringify({
      load: setup.load,
      page: String(window.location.href),
      video: !!video,
      restored: state.restored,
      playbackRate: video ? video.playbackRate : null,
      // Kept where the engine knows the setting (the script's own value on
      // an engine that does not is no answer).
      preservesPitch: video ? (('preservesPitch' in HTMLMediaElement.prototype &&
                                video.preservesPitch === true) ||
                               ('webkitPreservesPitch' in HTMLMediaElement.prototype &&
                                video.webkitPreservesPitch === true)) : null,
      currentTime: video ? video.currentTime : null,
      paused: video ? video.paused : null,
      ended: video ? video.ended : null,
      seeking: video ? video.seeking : null,
      readyState: video ? video.readyState : null,
      controls: video ? video.controls : null,
      transform: look ? look.transform || look.msTransform || '' : '',
      fullScreen: state.fill,
      loopStart: state.loopStart,
      loopEnd: state.loopEnd,
      trainer: state.trainer,
      mirrored: state.mirrored,
      watched: state.watched,
      pause: state.pause,
      zoom: state.view.zoom,
      centre: {x: state.view.x, y: state.view.y},
      countdown: countdown ? ui.countdown.firstChild.nodeValue : '',
      sections: state.sections,
      marks: marks,
      bar: !!ui && shown(ui.host) && ui.bar.style.visibility !== 'hidden',
      barRect: ui ? rect(ui.bar) : null,
      barRows: rows.length,
      barItems: items,
      videoRect: video ? videoBox() : null,
      viewWidth: document.documentElement.clientWidth,
      pageSize: {width: document.documentElement.scrollWidth,
                 height: document.documentElement.scrollHeight},
      note: noteShown() ? noteWords : ''
    });
  };

  // A key that the program's window took while the page had no focus.
  practice.key = function (key, load) {
    if (load !== setup.load) {
      return 'another page';
    }
    if (!video) {
      return 'no video';
    }
    press(key);
    return 'ok';
  };

  // ---- Start -------------------------------------------------------------

  function mainVideo() {
    var videos = document.getElementsByTagName('video');
    var best = null, bestArea = -1, i, r, area;
    for (i = 0; i < videos.length; i++) {
      r = videos[i].getBoundingClientRect();
      area = r.width * r.height;
      if (area > bestArea) {
        best = videos[i];
        bestArea = area;
      }
    }
    return best;
  }

  function keyOf(event) {
    var name = event.key;
    // A letter is small or capital as Shift says: Caps Lock is no Shift.
    if (name && name.length === 1 && name.toLowerCase() !== name.toUpperCase()) {
      name = event.shiftKey ? name.toUpperCase() : name.toLowerCase();
    }
    if (name && byName.hasOwnProperty(name)) {
      return byName[name];
    }
    return byCode[event.keyCode + (event.shiftKey ? 's' : '')] || null;
  }

  function start() {
    video = mainVideo();
    if (!video) {
      return;
    }
    // The page's own loop is played here, not by the engine: WebKitGTK loops
    // a video with seeks that wait for the page's thread, and a pause, a
    // play or a seek made there meanwhile (a section drilled, a key, a
    // video scrolled out of view) can lock the page up for good.
    pageLoops = video.loop;
    video.loop = false;
    document.addEventListener('keydown', function (event) {
      if (event.ctrlKey || event.altKey || event.metaKey || editable(typedIn(event))) {
        return;
      }
      var key = keyOf(event);
      // Esc is the page's own unless the video fills the window.
      if (!key || (key.action === 'leaveFullScreen' && !state.fill)) {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      press(key.key);
    }, true);
    var redraw = function () {
      if (pin) {
        pinned(true);
      }
      if (ui && shown(ui.host)) {
        drawBar();
        drawNote();
        drawCountdown();
      }
    };
    video.addEventListener('mousemove', function (event) {
      pointer = {x: event.clientX, y: event.clientY};
      showBar();
    }, false);
    video.addEventListener('mouseout', function () {
      pointer = null;
    }, false);
    video.addEventListener('mousedown', startDrag, false);
    document.addEventListener('mousemove', moveDrag, false);
    document.addEventListener('mouseup', endDrag, false);
    window.addEventListener('scroll', redraw, false);
    window.addEventListener('resize', function () {
      redraw();
      if (state.mirrored || state.view.zoom > 1) {
        view();
      }
    }, false);
    video.addEventListener('timeupdate', function () {
      if (ui && pageControls !== null) {
        redraw();
      }
      var moment = now();
      if (moment - lastProgress >= 1000) {
        lastProgress = moment;
        send({kind: 'progress'});
      }
    }, false);
    video.addEventListener('play', function () {
      stopCountdown();
      redraw();
      watchStand(true);
    }, false);
    video.addEventListener('ended', function () {
      watchStand(false);
      send({kind: 'progress'});
      hold();
      // (A play from the end starts from the beginning.)
      if (pageLoops && !countdown && (state.loopStart === null || state.loopEnd === null)) {
        play();
      }
    }, false);
    // The video's own size comes with its first picture, and may change: a
    // view set before (a zoom restored with the lesson) is made then.
    var refit = function () {
      if (state.view.zoom > 1 || state.mirrored) {
        if (pin) {
          whileStill(function () {
            pinnedNow(false);
          });
        }
        view();
      }
    };
    video.addEventListener('loadeddata', refit, false);
    video.addEventListener('resize', refit, false);
    video.addEventListener('pause', function () {
      watchStand(false);
      redraw();
      // The end of a pass of the page's own loop: it plays on at once.
      if (pageLoops && video.ended) {
        return;
      }
      if (quietPause) {
        quietPause = false;
        return;
      }
      notSurely();
      send({kind: 'progress'});
    }, false);
    // The page is there with its video: the program answers with the
    // lesson's practice, and hears of the video's errors after this.
    send({kind: 'ready', page: String(window.location.href)});
    // An error may have come before the script did (Windows' engine runs
    // it only once the page has loaded): it is told at once then.
    var failed = function () {
      var error = video.error;
      send({kind: 'error', code: error ? error.code : 0, source: video.currentSrc || ''});
    };
    video.addEventListener('error', failed, true);
    var sources = video.getElementsByTagName('source');
    var noSource = function () {
      if (video.networkState === 3) {
        send({kind: 'error', code: 4, source: sources.length > 0 ? sources[0].src || '' : ''});
      }
    };
    if (sources.length > 0) {
      sources[sources.length - 1].addEventListener('error', noSource, false);
    }
    // (Without an error, "no source" may only be the moment before the
    // engine tries the first one: it counts once it has stayed a while.)
    if (video.error) {
      failed();
    } else if (video.networkState === 3) {
      setTimeout(function () {
        if (!video.error && video.readyState === 0) {
          noSource();
        }
      }, 1000);
    }
    // (A page's autoplay may have started before the script came.)
    if (!video.paused) {
      watchStand(true);
    }
    var changes = ['fullscreenchange', 'webkitfullscreenchange', 'MSFullscreenChange',
                   'fullscreenerror', 'webkitfullscreenerror', 'MSFullscreenError'];
    for (var i = 0; i < changes.length; i++) {
      document.addEventListener(changes[i], engineFullScreen, false);
    }
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start, false);
  } else {
    start();
  }
})
