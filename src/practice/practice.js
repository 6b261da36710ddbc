// The practice script inside a lesson's page. It finds the page's main
// video, carries out what the program tells it (speed, loop marks, mirror,
// full screen, places to go), shows a small bar over the video, and
// reports the student's keys, the loop's passes and where the video is.
// The rules, the keys and the texts are the program's: it gives them as
// `setup` when it injects the script. ES5 throughout, and nothing that
// Internet Explorer 11 lacks unless it is tested for: Windows' page engine
// runs this too.
(function (setup) {
  'use strict';
  if (window.__corvantaPractice) {
    return;
  }
  var practice = {queue: []};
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
               watched: false, fill: false, restored: false};
  var ui = null;  // the bar and the note, once made
  var hideTimer = 0, noteTimer = 0, holdTimer = 0, lastProgress = 0;
  var quietPause = false;  // a pause of the script's own, not the student's
  var pageControls = null;  // the video's own `controls` while they are hidden
  var pageStyle = null;     // the video's own style while it fills the window
  var pageScroll = null;

  // ---- Talking to the program -------------------------------------------

  // A message where the engine has them, otherwise a queue that the
  // program empties with take().
  function send(event) {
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
    send({kind: 'key', key: key});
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

  function editable(node) {
    var tag = node && node.tagName ? node.tagName.toLowerCase() : '';
    return !!node && (node.isContentEditable || tag === 'input' || tag === 'textarea' ||
                      tag === 'select');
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
    play: 'M4 2l10 6-10 6z',
    pause: 'M3 2h4v12H3zm6 0h4v12H9z'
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

  // The bar stands over the video's top edge, away from the video's own
  // controls, in a shadow root where the engine has one, so that its
  // styles and the page's stay apart; elsewhere every element carries its
  // own styles, set so that they win.
  function makeUi() {
    var host = make('div');
    host.setAttribute('data-courseware', 'practice');
    var root = host.attachShadow ? host.attachShadow({mode: 'closed'}) : host;
    var bar = make('div', root);
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', texts.bar);
    var items = {};
    var order = ['playPause', 'slower', 'speed', 'faster', 'loop', 'trainer', 'mirror',
                 'position', 'time', 'watched', 'fullScreen'];
    for (var i = 0; i < order.length; i++) {
      var name = order[i], item;
      if (name === 'speed') {
        item = make('button');
        item.appendChild(document.createTextNode(''));
        item.onclick = click('normal');
      } else if (name === 'position') {
        item = make('input');
        item.type = 'range';  // before it is in the page, as for buttons
        item.min = '0';
        item.step = 'any';
        item.setAttribute('aria-label', texts.position);
        item.onchange = item.oninput = seekFromSlider;
      } else if (name === 'time') {
        item = make('span');
        item.appendChild(document.createTextNode(''));
      } else {
        item = make('button');
        item.onclick = click(name);
      }
      if (item.tagName.toLowerCase() === 'button') {
        item.type = 'button';  // before it is in the page: Internet Explorer fixes it then
        item.tabIndex = -1;  // the keys are the keyboard's way; the page keeps its own order
      }
      item.onmousedown = stop;
      bar.appendChild(item);
      items[name] = item;
    }
    var note = make('div', root);
    note.setAttribute('role', 'status');
    note.appendChild(document.createTextNode(''));
    document.body.appendChild(host);
    ui = {host: host, bar: bar, items: items, note: note};
  }

  function stop(event) {
    // A click on the bar is the bar's, not the video's or the page's.
    if (event.stopPropagation) {
      event.stopPropagation();
    }
  }

  function click(action) {
    return function (event) {
      if (event.preventDefault) {
        event.preventDefault();
      }
      var key = byAction[action];
      if (key) {
        press(key.key);
      }
    };
  }

  function seekFromSlider() {
    if (video) {
      video.currentTime = parseFloat(ui.items.position.value) || 0;
    }
  }

  // Where the video is on the screen: its box, or the whole window while
  // it fills it.
  function videoBox() {
    if (state.fill) {
      return {left: 0, top: 0, width: document.documentElement.clientWidth,
              height: document.documentElement.clientHeight};
    }
    var r = video.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  }

  // The page's own controls give way while the picture is mirrored: their
  // time would read backwards. The bar offers play, the position and the
  // time instead, and the page gets its controls back as it had them.
  function followControls() {
    var hide = state.mirrored;
    if (hide && pageControls === null) {
      pageControls = video.controls;
      video.controls = false;
    } else if (!hide && pageControls !== null) {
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

  // One line over the top of the video, never wider than it and at most a
  // fifth of its height (a little more in full screen, where there is
  // room). While the video shows its own controls, WebKit's stand in its
  // top corners, and the bar stands between them. The state (speed, loop,
  // trainer, mirror) always shows; what does not fit gives way, the least
  // needed first (a pair together), and the position takes what is left.
  var GIVE_WAY = [['watched'], ['slower', 'faster'], ['fullScreen'], ['time'], ['position'],
                  ['playPause']];
  var CORNER = 56;  // WebKit's corner buttons, with their margin
  var SLIDER = 48;  // the position at its narrowest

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
    for (var name in items) {
      if (!items.hasOwnProperty(name)) {
        continue;
      }
      var item = items[name];
      var on = name === 'loop' ? state.loopStart !== null :
               name === 'trainer' ? state.trainer :
               name === 'mirror' ? state.mirrored :
               name === 'watched' ? state.watched :
               name === 'fullScreen' ? state.fill : false;
      // Play, the position and the time stand in for the page's controls;
      // the page's own full-screen button is there while they are.
      var shown = name === 'playPause' || name === 'position' || name === 'time' ?
                  controlsHidden : name !== 'fullScreen' || !video.controls;
      var look = {display: shown ? 'inline-block' : 'none', height: size + 'px',
                  'line-height': size + 'px', color: on ? active : '#fff',
                  'font-size': font + 'px', cursor: 'pointer', 'text-align': 'center'};
      if (item.tagName.toLowerCase() === 'button' && name !== 'speed') {
        look.width = size + 'px';
        while (item.firstChild) {
          item.removeChild(item.firstChild);
        }
        var picture = name === 'playPause' ? (video.paused ? 'play' : 'pause') : name;
        item.appendChild(icon(picture, Math.round(size * 0.6)));
        var label = name === 'loop' ? loopText() :
                    name === 'playPause' ? (video.paused ? texts.play : texts.pause) :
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
      }
      style(item, look);
    }
    for (var i = 0; i < GIVE_WAY.length && ui.bar.scrollWidth > room; i++) {
      for (var j = 0; j < GIVE_WAY[i].length; j++) {
        items[GIVE_WAY[i][j]].style.setProperty('display', 'none', 'important');
      }
    }
    if (items.position.style.display !== 'none') {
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
    clearTimeout(hideTimer);
    hideTimer = setTimeout(hideBar, 2000);
  }

  function hideBar() {
    if (ui && !noteShown()) {
      ui.host.style.setProperty('display', 'none', 'important');
    } else if (ui) {
      ui.bar.style.setProperty('visibility', 'hidden', 'important');
    }
  }

  // ---- The note: a few words over the middle of the video ----------------

  var noteWords = '', noteUntil = 0;

  function noteShown() {
    return noteWords !== '' && (noteUntil === 0 || new Date().getTime() < noteUntil);
  }

  function drawNote() {
    if (!ui) {
      return;
    }
    var box = videoBox();
    var shown = noteShown();
    var size = Math.max(11, Math.min(16, Math.round(box.height / 12)));
    ui.note.firstChild.nodeValue = shown ? noteWords : '';
    style(ui.note, {display: shown ? 'block' : 'none', position: 'fixed',
                    left: (box.left + box.width * 0.05) + 'px', width: (box.width * 0.9) + 'px',
                    top: (box.top + box.height * 0.3) + 'px', 'white-space': 'normal',
                    'text-align': 'center', 'font-size': size + 'px', 'line-height': '1.35',
                    padding: '6px 8px', 'border-radius': '6px',
                    background: 'rgba(20, 20, 28, 0.86)', 'pointer-events': 'none'});
  }

  function showNote(words, ms) {
    noteWords = words;
    noteUntil = ms > 0 ? new Date().getTime() + ms : 0;
    showBar();
    clearTimeout(noteTimer);
    if (ms > 0) {
      noteTimer = setTimeout(function () {
        noteWords = '';
        drawNote();
      }, ms);
    }
  }

  // ---- Looking at the picture: mirror, full screen -----------------------

  var pageTransform = null;  // the video's own transform while the script sets one

  function view() {
    var mine = state.mirrored;
    if (mine && pageTransform === null) {
      pageTransform = video.style.transform || '';
    }
    var transform = mine ? 'scaleX(-1)' : pageTransform || '';
    if (!mine) {
      pageTransform = null;
    }
    video.style.transform = transform;
    if ('msTransform' in video.style) {
      video.style.msTransform = transform;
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
    state.fill = on;
    if (on) {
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
      s.zIndex = '2147483646';
      s.background = '#000';
      s.objectFit = 'contain';
    } else {
      video.style.cssText = pageStyle;
      window.scrollTo(pageScroll.x, pageScroll.y);
    }
    view();
    send({kind: 'fill', on: on});
    showBar();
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

  // ---- Playing -----------------------------------------------------------

  // The loop is held on a fast timer: the video's own time reports come
  // only four times a second.
  function hold() {
    if (!video || state.loopStart === null || state.loopEnd === null) {
      return;
    }
    var t = video.currentTime;
    if (t >= state.loopEnd) {
      video.currentTime = state.loopStart;
      send({kind: 'pass'});
    } else if (t < state.loopStart - 0.25) {
      video.currentTime = state.loopStart;
    }
  }

  // Not before the first picture is there: WebKitGTK's player can lose a
  // play that comes while it is still loading and a seek lands, and the
  // video then stands still. `then` runs once the video is at its place.
  function seek(to, then) {
    var done = function () {
      video.removeEventListener('seeked', done, false);
      then();
    };
    var go = function () {
      video.removeEventListener('loadeddata', go, false);
      if (then) {
        video.addEventListener('seeked', done, false);
      }
      video.currentTime = Math.max(0, to);
    };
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

  // A place and a speed at once (a lesson picked up again) are set while
  // the video is paused, and it plays on from there once it is at its
  // place: WebKitGTK changes the speed by a seek of its own, and a play
  // that comes meanwhile (the page's autoplay, as it starts) can be lost.
  function moveWithSpeed(to, speed) {
    var playing = !video.paused || autoplayToCome();
    video.autoplay = false;
    if (!video.paused) {
      quietPause = true;
      video.pause();
    }
    setSpeed(speed);
    seek(to, function () {
      if (playing) {
        play();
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
    if (!video) {
      return 'no video';
    }
    var c = command;
    var to = typeof c.seekTo === 'number' ? c.seekTo :
             typeof c.seekBy === 'number' ? video.currentTime + c.seekBy : null;
    if (c.speed) {
      state.speed = c.speed;
      if (to !== null || (autoplayToCome() && c.speed / 100 !== video.playbackRate)) {
        moveWithSpeed(to !== null ? to : video.currentTime, c.speed);
        to = null;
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
    if (typeof c.trainer === 'boolean') {
      state.trainer = c.trainer;
    }
    if (typeof c.mirrored === 'boolean') {
      state.mirrored = c.mirrored;
      view();
    }
    if (typeof c.watched === 'boolean') {
      state.watched = c.watched;
    }
    if (typeof c.fill === 'boolean') {
      fill(c.fill);
    }
    if (to !== null) {
      seek(to);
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
    if (!element || element.style.display === 'none' || !ui ||
        ui.host.style.display === 'none') {
      return null;
    }
    var r = element.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  }

  practice.state = function () {
    var style = video ? window.getComputedStyle(video) : null;
    var shown = [], rows = [];
    if (ui && ui.host.style.display !== 'none') {
      for (var name in ui.items) {
        if (ui.items.hasOwnProperty(name) && ui.items[name].style.display !== 'none') {
          shown.push(name);
          var top = Math.round(ui.items[name].getBoundingClientRect().top);
          if (rows.indexOf(top) < 0) {
            rows.push(top);
          }
        }
      }
    }
    return JSON.stringify({
      video: !!video,
      restored: state.restored,
      playbackRate: video ? video.playbackRate : null,
      preservesPitch: video ? (video.preservesPitch !== false &&
                               video.webkitPreservesPitch !== false) : null,
      currentTime: video ? video.currentTime : null,
      paused: video ? video.paused : null,
      seeking: video ? video.seeking : null,
      readyState: video ? video.readyState : null,
      controls: video ? video.controls : null,
      transform: style ? style.transform || style.msTransform || '' : '',
      fullScreen: state.fill,
      loopStart: state.loopStart,
      loopEnd: state.loopEnd,
      trainer: state.trainer,
      mirrored: state.mirrored,
      watched: state.watched,
      bar: !!ui && ui.host.style.display !== 'none' && ui.bar.style.visibility !== 'hidden',
      barRect: ui ? rect(ui.bar) : null,
      barRows: rows.length,
      barItems: shown,
      videoRect: video ? videoBox() : null,
      note: noteShown() ? noteWords : ''
    });
  };

  // A key that the program's window took while the page had no focus.
  practice.key = function (key) {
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
    if (event.key && byName.hasOwnProperty(event.key)) {
      return byName[event.key];
    }
    return byCode[event.keyCode + (event.shiftKey ? 's' : '')] || null;
  }

  function start() {
    video = mainVideo();
    if (!video) {
      return;
    }
    document.addEventListener('keydown', function (event) {
      if (event.ctrlKey || event.altKey || event.metaKey || editable(event.target)) {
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
    video.addEventListener('mousemove', showBar, false);
    var redraw = function () {
      if (ui && ui.host.style.display !== 'none') {
        drawBar();
        drawNote();
      }
    };
    window.addEventListener('scroll', redraw, false);
    window.addEventListener('resize', redraw, false);
    video.addEventListener('timeupdate', function () {
      if (ui && pageControls !== null) {
        redraw();
      }
      var now = new Date().getTime();
      if (now - lastProgress >= 1000) {
        lastProgress = now;
        send({kind: 'progress'});
      }
    }, false);
    video.addEventListener('play', redraw, false);
    video.addEventListener('ended', function () {
      send({kind: 'progress'});
    }, false);
    video.addEventListener('pause', function () {
      redraw();
      if (quietPause) {
        quietPause = false;
        return;
      }
      send({kind: 'progress'});
    }, false);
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
    if (video.error) {
      failed();
    } else if (video.networkState === 3) {
      noSource();
    }
    var changes = ['fullscreenchange', 'webkitfullscreenchange', 'MSFullscreenChange',
                   'fullscreenerror', 'webkitfullscreenerror', 'MSFullscreenError'];
    for (var i = 0; i < changes.length; i++) {
      document.addEventListener(changes[i], engineFullScreen, false);
    }
    send({kind: 'ready'});
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start, false);
  } else {
    start();
  }
})
