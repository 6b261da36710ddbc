  // The practice script's talk with the program: its reports, the commands it
  // gives and the state it asks for.
  // (One part of the script: begin.js opens the function all parts share.)

  // A message where the engine has them, otherwise a queue that the
  // program empties with take().
  function send(event) {
    event.load = setup.load;
    event.position = video ? placeNow() : 0;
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
    // Timed as it comes: a tapped tempo is the taps' own, not their reports'
    // nor the bar's, whose layout a busy page may take long over.
    var at = clockMs();
    showBar();
    wakeSound();
    send({kind: 'key', key: key, pointer: pointedAt(), at: at});
  }


  practice.apply = function (command) {
    if (command.load !== setup.load) {
      return 'another page';
    }
    if (!video) {
      return 'no video';
    }
    var c = command;
    if (c.videoSource) {
      // The sources named go (their errors would be told again), and the
      // video plays the file given.
      var named = video.getElementsByTagName('source');
      while (named.length > 0) {
        named[0].parentNode.removeChild(named[0]);
      }
      video.src = c.videoSource;
      // A video begun anew: no pause of the script's own is under way, and
      // it plays by itself if the page's did (the lesson's place, given
      // to the video that could not play, has put that off).
      quietPause = false;
      video.autoplay = pageAutoplay;
      video.load();
      // The rest (the lesson's place among it) once the file is there: a
      // seek before it may be undone by the load on a busy machine.
      var rest = {};
      for (var field in c) {
        if (c.hasOwnProperty(field) && field !== 'videoSource') {
          rest[field] = c[field];
        }
      }
      var loaded = function () {
        video.removeEventListener('loadedmetadata', loaded, false);
        practice.apply(rest);
      };
      video.addEventListener('loadedmetadata', loaded, false);
      return 'ok';
    }
    var to = typeof c.seekTo === 'number' ? c.seekTo :
             typeof c.seekBy === 'number' ? placeNow() + c.seekBy : null;
    // A loop played from its start (a section's digit, a take heard): a
    // pass begins.
    if (to !== null && c.loop && typeof c.loop.start === 'number' &&
        Math.abs(to - c.loop.start) < 0.001) {
      passComing();
    }
    if (to !== null || typeof c.play === 'boolean' || c.loop) {
      stopCountdown();
    }
    if (c.speed) {
      state.speed = c.speed;
      if (to !== null || (autoplayToCome() && c.speed / 100 !== video.playbackRate)) {
        moveWithSpeed(to !== null ? to : placeNow(), c.speed, c.play === true);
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
    if (typeof c.looping === 'number') {
      state.looping = c.looping;
    }
    if (c.chapters) {
      state.chapters = c.chapters;
    }
    if (c.notes) {
      notesChanged(c.notes);
    }
    if (typeof c.pause === 'number') {
      state.pause = c.pause;
    }
    if (c.countIn) {
      state.countIn = c.countIn;
    }
    if (typeof c.metronome === 'boolean') {
      metronome.on = c.metronome;
    }
    if (metronome.on) {
      prepareSound();  // decoded before its first beat
      wakeSound();
    }
    if (state.countIn.on) {
      prepareSound();  // decoded before the first bar
      wakeSound();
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
      if (c.play === true && c.countInFirst && state.countIn.on) {
        // A section started with its digit: counted in from its start.
        quietPause = true;
        video.pause();
        seek(to, unlessPaused(function () {
          if (!countdown && video.paused) {
            startCountIn(state.countIn.beat, play);
          }
        }));
        c.play = null;
      } else if (c.play === true) {
        seek(to, unlessPaused(play));
        c.play = null;
      } else {
        seek(to);
      }
    }
    if (c.play === true) {
      play();
    } else if (c.play === false) {
      pausedByStudent();
      video.pause();
    }
    if (c.restore) {
      state.restored = true;
    }
    if (c.note) {
      showNote(say(c.note, {time: clock(c.noteTime), number: c.noteNumber, most: c.noteMost}),
               c.noteMs || 0);
    } else if (!c.restore) {
      showBar();
    }
    if (typeof c.askNote === 'number') {
      askNote(c.askNote);
    }
    if (c.showNotes) {
      showNotes();
    }
    if (c.closeChart) {
      closeChart();
    }
    // (A reading that comes after the tuner was closed shows nothing.)
    if (typeof c.tunerOn === 'boolean') {
      tunerWanted = c.tunerOn;
      if (!c.tunerOn) {
        closeTuner();
      }
    }
    if (typeof c.recording === 'string') {
      setRecording(c.recording);
    }
    if (typeof c.hearing === 'string') {
      setHearing(c.hearing);
    }
    if (typeof c.muted === 'boolean') {
      mute(c.muted);
    }
    if (c.takes) {
      showTakes(c.takes);
    }
    if (c.tuner && tunerWanted) {
      showTuner(c.tuner);
    }
    if (c.chart) {
      if (chart) {
        closeChart();
      } else {
        showChart(c.chart);
      }
    }
    followMetronome();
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

  // Every name and tooltip the practice room shows now: the bar, its
  // marks, the notes and the chart.
  function labels() {
    var out = [];
    if (!ui) {
      return out;
    }
    var named = ui.root.querySelectorAll('[aria-label], [title]');
    for (var i = 0; i < named.length; i++) {
      if (named[i].getAttribute('aria-label')) {
        out.push(named[i].getAttribute('aria-label'));
      }
      if (named[i].getAttribute('title')) {
        out.push(named[i].getAttribute('title'));
      }
    }
    return out;
  }

  practice.state = function () {
    var look = video ? window.getComputedStyle(video) : null;
    var items = [], rows = [], marks = [], chapterMarks = [], noteMarks = [], clipped = [];
    if (ui && shown(ui.host)) {
      var barBox = ui.bar.getBoundingClientRect();
      for (var name in ui.items) {
        if (ui.items.hasOwnProperty(name) && shown(ui.items[name])) {
          items.push(name);
          var itemBox = ui.items[name].getBoundingClientRect();
          // (Cut off by the bar's edge: partly or wholly out of it.)
          if (itemBox.width > 0 && (itemBox.right > barBox.right + 0.5 ||
                                    itemBox.left < barBox.left - 0.5)) {
            clipped.push(name);
          }
          var top = Math.round(itemBox.top);
          if (rows.indexOf(top) < 0) {
            rows.push(top);
          }
        }
      }
      for (var n = 0; n < ui.notes.length; n++) {
        var d = ui.notes[n].element.getBoundingClientRect();
        noteMarks.push({time: ui.notes[n].time,
                        label: ui.notes[n].element.getAttribute('aria-label'),
                        x: d.left + d.width / 2, y: d.top + d.height / 2});
      }
      for (var c = 0; c < ui.chapters.length; c++) {
        var r = ui.chapters[c].element.getBoundingClientRect();
        chapterMarks.push({start: ui.chapters[c].start,
                           label: ui.chapters[c].element.getAttribute('aria-label'),
                           x: r.left + r.width / 2, y: r.top + r.height / 2});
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
      currentTime: video ? placeNow() : null,
      // (The engine's own reading, which differs while a video loads anew.)
      engineTime: video ? video.currentTime : null,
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
      countIn: state.countIn,
      metronome: {on: metronome.on, clicking: !!metronome.timer, start: metronome.start,
                  beat: metronome.beat, beats: metronome.beats},
      counting: !!countdown && countdown.kind === 'count',
      // How often a video that stood while it played was nudged on.
      nudges: stand.total,
      // How the clicks sound: Web Audio's state ('running', 'suspended'),
      // or 'audio' for <audio>; '' before the count-in is first on.
      clicks: sound.context ? sound.context.state + ' ' + sound.context.currentTime :
              sound.elements ? 'audio' : '',
      zoom: state.view.zoom,
      centre: {x: state.view.x, y: state.view.y},
      countdown: countdown ? ui.countdown.firstChild.nodeValue : '',
      sections: state.sections,
      marks: marks,
      chapters: state.chapters,
      chapterMarks: chapterMarks,
      notes: state.notes,
      noteMarks: noteMarks,
      noteField: notesState().field,
      notesList: notesState().list,
      chart: chartState(),
      tuner: tunerState(),
      recording: recording,
      hearing: hearing,
      muted: video ? video.muted : false,
      takeMuted: pageMuted !== null,
      takesList: takesState(),
      recordingRect: badge ? rect(badge) : null,
      chapter: ui && shown(ui.host) && shown(ui.items.chapter) ?
               ui.items.chapter.getAttribute('aria-label') : '',
      // (As the bar last showed it, also once it has gone.)
      clock: ui && ui.items.time ? ui.items.time.firstChild.nodeValue : '',
      tempo: ui && shown(ui.items.tempo) ? ui.items.tempo.getAttribute('aria-label') : '',
      bar: !!ui && shown(ui.host) && ui.bar.style.visibility !== 'hidden',
      barRect: ui ? rect(ui.bar) : null,
      barRows: rows.length,
      barClipped: clipped,
      barItems: items,
      labels: labels(),
      iconsMade: iconsMade,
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
