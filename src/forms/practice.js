// The practice companion inside a lesson's page. It finds the page's main
// video, carries out what the program tells it (speed, loop marks, mirror,
// places to go), shows a small bar over the video, and reports the
// student's keys, the loop's passes and where the video is. The rules are
// the program's; this only carries them out. ES5 throughout: Windows' page
// engine runs no later JavaScript.
(function () {
  'use strict';
  if (window.__corvantaPractice) {
    return;
  }
  var practice = {queue: []};
  window.__corvantaPractice = practice;

  var KEYS = {'[': '[', ']': ']', 'Backspace': '\b', 'l': 'l', 't': 't', 'h': 'h',
              ',': ',', '.': '.', 'k': 'k', '0': '0', 'w': 'w'};
  var KEY_CODES = {219: '[', 221: ']', 8: 'Backspace', 76: 'l', 84: 't', 72: 'h', 188: ',',
                   190: '.', 75: 'k', 48: '0', 87: 'w'};
  var video = null;
  var state = {speed: 100, loopStart: null, loopEnd: null, trainer: false, mirrored: false,
               watched: false};
  var host = null, label = null, noteBox = null;
  var hideTimer = 0, noteTimer = 0, holdTimer = 0, lastProgress = 0;
  var quietPause = false;  // a pause of the page's own, not the student's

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

  // To the program: a message where the engine has them, otherwise a queue
  // that the program empties with take().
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

  function editable(node) {
    var tag = node && node.tagName ? node.tagName.toLowerCase() : '';
    return !!node && (node.isContentEditable || tag === 'input' || tag === 'textarea' ||
                      tag === 'select');
  }

  function clock(seconds) {
    var s = Math.max(0, Math.floor(seconds || 0));
    var m = Math.floor(s / 60);
    s = s % 60;
    return m + ':' + (s < 10 ? '0' : '') + s;
  }

  function text(words) {
    var parts = ['Speed ' + state.speed + ' %'];
    if (state.loopStart !== null && state.loopEnd !== null) {
      parts.push('Loop ' + clock(state.loopStart) + '\u2013' + clock(state.loopEnd));
    } else if (state.loopStart !== null) {
      parts.push('Loop from ' + clock(state.loopStart));
    }
    if (state.trainer) {
      parts.push('Trainer');
    }
    if (state.mirrored) {
      parts.push('Mirrored');
    }
    if (state.watched) {
      parts.push('Watched');
    }
    return words || parts.join('  \u00b7  ');
  }

  // The bar stands over the video's top edge, away from the video's own
  // controls, in a shadow root where the engine has one, so that its
  // styles and the page's stay apart.
  function makeBar() {
    host = document.createElement('div');
    host.setAttribute('data-courseware', 'practice');
    var s = host.style;
    s.position = 'absolute';
    s.zIndex = '2147483647';
    s.margin = '0';
    s.padding = '0';
    s.display = 'none';
    var root = host.attachShadow ? host.attachShadow({mode: 'closed'}) : host;
    var box = document.createElement('div');
    box.setAttribute('style', 'font: 13px/1.4 sans-serif; color: #fff; ' +
        'background: rgba(20, 20, 28, 0.82); border-radius: 0 0 6px 0; padding: 4px 8px; ' +
        'display: inline-block; text-align: left; letter-spacing: normal;');
    label = document.createElement('span');
    box.appendChild(label);
    var buttons = [['\u2212', '['], ['+', ']'], ['1\u00d7', 'Backspace'], ['Loop', 'l'],
                   ['Trainer', 't'], ['Mirror', 'h'], ['Watched', 'w']];
    for (var i = 0; i < buttons.length; i++) {
      box.appendChild(button(buttons[i][0], buttons[i][1]));
    }
    noteBox = document.createElement('div');
    noteBox.setAttribute('style', 'margin-top: 3px; display: none;');
    box.appendChild(noteBox);
    root.appendChild(box);
    document.body.appendChild(host);
  }

  function button(caption, key) {
    var b = document.createElement('button');
    b.setAttribute('type', 'button');
    b.setAttribute('style', 'font: inherit; color: #fff; background: rgba(255,255,255,0.15); ' +
        'border: 0; border-radius: 3px; margin: 0 0 0 6px; padding: 0 6px; cursor: pointer;');
    b.appendChild(document.createTextNode(caption));
    b.addEventListener('click', function (event) {
      event.preventDefault();
      showBar();
      send({kind: 'key', key: KEYS[key]});
    }, false);
    return b;
  }

  function place() {
    var r = video.getBoundingClientRect();
    host.style.left = (r.left + window.pageXOffset) + 'px';
    host.style.top = (r.top + window.pageYOffset) + 'px';
  }

  function showBar() {
    if (!host) {
      makeBar();
    }
    label.textContent = text();
    place();
    host.style.display = 'block';
    clearTimeout(hideTimer);
    hideTimer = setTimeout(function () {
      host.style.display = 'none';
    }, 2000);
  }

  function showNote(words, ms) {
    showBar();
    noteBox.textContent = words;
    noteBox.style.display = 'block';
    clearTimeout(noteTimer);
    clearTimeout(hideTimer);
    if (ms > 0) {
      noteTimer = setTimeout(function () {
        noteBox.style.display = 'none';
        showBar();
      }, ms);
    }
  }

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

  // A place and a speed at once (a lesson picked up again) are set while
  // the video is paused, and it plays on from there once it is at its
  // place: WebKitGTK changes the speed by a seek of its own, and a play
  // that comes meanwhile (the page's autoplay, as it starts) can be lost.
  function moveWithSpeed(to, speed) {
    var play = !video.paused || autoplayToCome();
    video.autoplay = false;
    if (!video.paused) {
      quietPause = true;
      video.pause();
    }
    setSpeed(speed);
    seek(to, function () {
      if (play) {
        var started = video.play();
        if (started && started['catch']) {
          started['catch'](function () {});  // autoplay not allowed here
        }
      }
    });
  }

  function setSpeed(speed) {
    video.preservesPitch = true;
    video.webkitPreservesPitch = true;
    video.defaultPlaybackRate = speed / 100;
    video.playbackRate = speed / 100;
  }

  // The picture is mirrored by the separate scale property where the engine
  // has it: full screen sets an element's transform aside, not its scale.
  function mirror(on) {
    if (typeof video.style.scale === 'string') {
      video.style.scale = on ? '-1 1' : '';
    } else {
      video.style.transform = on ? 'scaleX(-1)' : '';
    }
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
      mirror(c.mirrored);
    }
    if (typeof c.watched === 'boolean') {
      state.watched = c.watched;
    }
    if (to !== null) {
      seek(to);
    }
    if (c.play === true) {
      video.play();
    } else if (c.play === false) {
      video.pause();
    }
    if (c.note) {
      showNote(c.note, c.noteMs || 0);
    } else if (!c.quiet) {
      showBar();
    }
    return 'ok';
  };

  // For the program's own checks: what the page does now.
  practice.state = function () {
    var style = video ? window.getComputedStyle(video) : null;
    return JSON.stringify({
      video: !!video,
      playbackRate: video ? video.playbackRate : null,
      preservesPitch: video ? (video.preservesPitch !== false &&
                               video.webkitPreservesPitch !== false) : null,
      currentTime: video ? video.currentTime : null,
      paused: video ? video.paused : null,
      seeking: video ? video.seeking : null,
      readyState: video ? video.readyState : null,
      transform: style ? style.transform || style.msTransform || '' : '',
      scale: style && typeof style.scale === 'string' ? style.scale : null,
      fullScreen: !!(document.fullscreenElement || document.webkitFullscreenElement),
      loopStart: state.loopStart,
      loopEnd: state.loopEnd,
      trainer: state.trainer,
      mirrored: state.mirrored,
      watched: state.watched,
      bar: !!host && host.style.display !== 'none',
      note: noteBox && noteBox.style.display !== 'none' ? noteBox.textContent : ''
    });
  };

  // A key that the program's window took while the page had no focus.
  practice.key = function (key) {
    if (!video) {
      return 'no video';
    }
    showBar();
    send({kind: 'key', key: key});
    return 'ok';
  };

  function start() {
    video = mainVideo();
    if (!video) {
      return;
    }
    document.addEventListener('keydown', function (event) {
      if (event.ctrlKey || event.altKey || event.metaKey || editable(event.target)) {
        return;
      }
      var key = event.key && KEYS.hasOwnProperty(event.key) ? event.key : KEY_CODES[event.keyCode];
      if (!key || (event.shiftKey && key !== '[' && key !== ']')) {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      showBar();
      send({kind: 'key', key: KEYS[key]});
    }, true);
    video.addEventListener('mousemove', showBar, false);
    video.addEventListener('timeupdate', function () {
      var now = new Date().getTime();
      if (now - lastProgress >= 1000) {
        lastProgress = now;
        send({kind: 'progress'});
      }
    }, false);
    video.addEventListener('ended', function () {
      send({kind: 'progress'});
    }, false);
    video.addEventListener('pause', function () {
      if (quietPause) {
        quietPause = false;
        return;
      }
      send({kind: 'progress'});
    }, false);
    video.addEventListener('error', function () {
      var error = video.error;
      send({kind: 'error', code: error ? error.code : 0, source: video.currentSrc || ''});
    }, true);
    var sources = video.getElementsByTagName('source');
    if (sources.length > 0) {
      sources[sources.length - 1].addEventListener('error', function () {
        if (video.networkState === 3) {
          send({kind: 'error', code: 4, source: sources[0].src || ''});
        }
      }, false);
    }
    send({kind: 'ready'});
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start, false);
  } else {
    start();
  }
}());
