  // The practice script's start: the main video found, keys and the video's events heard.
  // (One part of the script: begin.js opens the function all parts share.)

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

  // The address of the chapters file the video's track names, as the page
  // resolves it (the program reads the file itself: the engines' own
  // tracks differ); '' for none.
  function chaptersTrack() {
    var tracks = video.getElementsByTagName('track');
    for (var i = 0; i < tracks.length; i++) {
      var kind = String(tracks[i].getAttribute('kind') || '').toLowerCase();
      var src = tracks[i].getAttribute('src');
      if (kind === 'chapters' && src) {
        var a = document.createElement('a');
        a.href = src;
        return a.href;
      }
    }
    return '';
  }

  function keyOf(event) {
    var name = event.key;
    // A letter is small or capital as Shift says: Caps Lock is no Shift.
    if (name && name.length === 1 && name.toLowerCase() !== name.toUpperCase()) {
      name = event.shiftKey ? name.toUpperCase() : name.toLowerCase();
    }
    var ctrl = event.ctrlKey ? 'Ctrl+' : '';
    if (name && byName.hasOwnProperty(ctrl + name)) {
      return byName[ctrl + name];
    }
    return byCode[(event.ctrlKey ? 'c' : '') + event.keyCode + (event.shiftKey ? 's' : '')] || null;
  }

  function boundKeyOf(event) {
    var name = event.key;
    if (name && name.length === 1 && name.toLowerCase() !== name.toUpperCase()) {
      name = event.shiftKey ? name.toUpperCase() : name.toLowerCase();
    }
    var prefix = (event.ctrlKey ? 'Ctrl+' : '') +
        (event.shiftKey && name && name.length > 1 ? 'Shift+' : '');
    if (name && boundByName.hasOwnProperty(prefix + name)) {
      return boundByName[prefix + name];
    }
    var code = (event.ctrlKey ? 'c' : '') + event.keyCode + (event.shiftKey ? 's' : '');
    return boundByCode.hasOwnProperty(code) ? boundByCode[code] : null;
  }

  // A bound key down: its tap's key pressed at once where it has no hold;
  // where it has, the hold's once it has been down holdMs, or else the
  // tap's as it comes up (the file's tap, or the key's own in the table).
  // Its repeats while it is down are nothing. A key the file gives back
  // (ignore) is the page's own, not the table's either.
  var boundDown = null;
  function boundKeyDown(event, entry) {
    if (boundDown && boundDown.code === event.keyCode) {
      event.preventDefault();
      event.stopPropagation();
      return;
    }
    if (entry.hold === undefined && entry.tap === null) {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    var table = keyOf(event);
    var down = {code: event.keyCode, held: false, timer: 0,
                tap: entry.tap !== undefined ? entry.tap
                    : (table && !(table.onlyInFullScreen && !state.fill) ? table.key : null)};
    boundDown = down;
    if (entry.hold === undefined) {
      press(down.tap);
      return;
    }
    down.timer = setTimeout(function () {
      down.held = true;
      if (entry.hold !== null) {
        press(entry.hold);
      }
    }, setup.holdMs);
  }

  function boundKeyUp(event) {
    var down = boundDown;
    if (!down || down.code !== event.keyCode) {
      return;
    }
    boundDown = null;
    event.preventDefault();
    if (!down.timer) {
      return;
    }
    clearTimeout(down.timer);
    if (!down.held && down.tap) {
      press(down.tap);
    }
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
    pageAutoplay = video.autoplay;
    document.addEventListener('keydown', function (event) {
      // The note's field and the notes' list take their own keys.
      if (noteOpen() || listOpen() || takesOpen()) {
        return;
      }
      // (With Ctrl only the keys of the table that have it: the rest is the
      // page's and the engine's.)
      if (event.altKey || event.metaKey || editable(typedIn(event))) {
        return;
      }
      var bound = boundKeyOf(event);
      if (bound) {
        boundKeyDown(event, bound);
        return;
      }
      var key = keyOf(event);
      // Space and the arrows on a button or a link of the page are its own.
      if (key && (key.key === ' ' || key.key === '\x13' || key.key === '\x14') &&
          pressable(typedIn(event))) {
        return;
      }
      // While the chart shows, i and Esc close it; while the tuner does, Esc.
      if (chartKey(event, key) || tunerKey(event, key) || hearingKey(event, key)) {
        return;
      }
      // A key that works only in full screen (Esc) is the page's own
      // otherwise.
      if (!key || (key.onlyInFullScreen && !state.fill)) {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      press(key.key);
    }, true);
    document.addEventListener('keyup', boundKeyUp, true);
    // A key let go in another window never comes up here.
    window.addEventListener('blur', function () {
      if (boundDown) {
        clearTimeout(boundDown.timer);
        boundDown = null;
      }
    }, false);
    watchMetronome();
    var redraw = function () {
      if (pin) {
        pinned(true);
      }
      if (ui && shown(ui.host)) {
        drawBar();
        drawNote();
        drawCountdown();
        drawNoteField();
        drawNotesList();
        drawChart();
        drawTuner();
        drawBadge();
        drawTakes();
      }
    };
    video.addEventListener('mousemove', function (event) {
      pointer = {x: event.clientX, y: event.clientY};
      overBar = false;  // on the video, so off the bar, whatever the bar last heard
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
    // A place the student (or the script) went to is told at once: the
    // student may choose the next lesson the moment after.
    video.addEventListener('seeked', function () {
      reloaded();
      lastProgress = now();
      send({kind: 'progress'});
    }, false);
    video.addEventListener('play', function () {
      stopCountdown();
      redraw();
      watchStand(true);
      // Practice time counts from here.
      send({kind: 'progress'});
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
    // A pass begins the moment the video plays from the loop's start: told
    // then, as the hold's timer would tell it up to its tick later.
    video.addEventListener('seeked', checkPassStart, false);
    video.addEventListener('playing', checkPassStart, false);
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
      pausedByStudent();
      send({kind: 'progress'});
    }, false);
    // The page is there with its video: the program answers with the
    // lesson's practice, and hears of the video's errors after this.
    send({kind: 'ready', page: String(window.location.href), chapters: chaptersTrack(),
          tuning: tuningMeta()});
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
