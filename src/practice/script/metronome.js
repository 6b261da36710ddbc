  // The practice script's metronome: a click on each beat of the lesson's
  // tempo (the count-in's, at the speed the video plays) while the video
  // plays, the first of each bar accented. It stands while the video
  // stands or counts in, and starts on a beat of its own as it plays on.
  // The clicks are the count-in's, set on the audio clock as its are, or
  // <audio> a beat of the bar each where the engine has no Web Audio.
  // (One part of the script: begin.js opens the function all parts share.)

  var metronome = {on: false, timer: 0, start: 0, beat: 1, beats: 4, next: 0, clicks: [],
                   timers: [], standing: false};
  // Each click is set this long before its moment (the page's timers may
  // come late on a busy machine), by a timer this often.
  var kMetronomeAheadMs = 300;
  var kMetronomeEveryMs = 50;

  function metronomeShouldRun() {
    return metronome.on && !!video && !video.paused && !video.ended && !countdown &&
        !metronome.standing;
  }

  function scheduleMetronome() {
    var context = sound.context;
    // Until the clicks are decoded and the audio clock runs, the first
    // beat waits: the bar starts with its accent.
    if (context && metronome.next === 0 &&
        !(context.state === 'running' && sound.clicks.accent && sound.clicks.beat)) {
      wakeSound();
      metronome.start = clockMs() + kCountInLeadMs;
      return;
    }
    var horizon = clockMs() + kMetronomeAheadMs;
    for (;;) {
      var at = metronome.start + metronome.next * metronome.beat * 1000;
      if (at > horizon) {
        break;
      }
      var made = clickAt(metronome.next % metronome.beats, at);
      if (made && made.source) {
        metronome.clicks.push(made.source);
      } else if (made) {
        metronome.timers.push(made.timer);
      }
      metronome.next++;
    }
    // (Those played long ago need stopping no more.)
    if (metronome.clicks.length > 8) {
      metronome.clicks.splice(0, metronome.clicks.length - 8);
    }
    if (metronome.timers.length > 8) {
      metronome.timers.splice(0, metronome.timers.length - 8);
    }
  }

  function startMetronome() {
    stopMetronome();
    prepareSound();
    wakeSound();
    metronome.beat = state.countIn.beat;
    metronome.beats = state.countIn.beats;
    metronome.start = clockMs() + kCountInLeadMs;
    metronome.next = 0;
    metronome.timer = setInterval(scheduleMetronome, kMetronomeEveryMs);
    scheduleMetronome();
  }

  // Clicks still to come are not heard.
  function stopMetronome() {
    if (!metronome.timer) {
      return;
    }
    clearInterval(metronome.timer);
    metronome.timer = 0;
    for (var i = 0; i < metronome.clicks.length; i++) {
      try {
        metronome.clicks[i].stop(0);
      } catch (e) {}
    }
    for (var j = 0; j < metronome.timers.length; j++) {
      clearTimeout(metronome.timers[j]);
    }
    metronome.clicks = [];
    metronome.timers = [];
  }

  // After anything that may start or stand the video, or change the beat.
  function followMetronome() {
    if (!metronomeShouldRun()) {
      stopMetronome();
      return;
    }
    if (!metronome.timer || metronome.beat !== state.countIn.beat ||
        metronome.beats !== state.countIn.beats) {
      startMetronome();
    }
  }

  function watchMetronome() {
    var stands = function () {
      metronome.standing = true;
      followMetronome();
    };
    var goes = function () {
      metronome.standing = false;
      followMetronome();
    };
    // A stall is data slow to come: the video may play on through it from
    // what it has, and then no event tells that it is over. It stands the
    // metronome only where the video has too little to play on (fewer than
    // HAVE_FUTURE_DATA), which the engine ends with 'playing'.
    var stalls = function () {
      if (video.readyState < 3) {
        stands();
      }
    };
    video.addEventListener('waiting', stands, false);
    video.addEventListener('stalled', stalls, false);
    video.addEventListener('playing', goes, false);
    video.addEventListener('play', goes, false);
    video.addEventListener('pause', followMetronome, false);
    video.addEventListener('ended', followMetronome, false);
  }
