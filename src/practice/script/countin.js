  // The practice script's count-in: one bar of clicks before a repeat, the
  // first accented, and the video in on the beat after the last.
  // (One part of the script: begin.js opens the function all parts share.)

  // Where the engine has Web Audio, each click is set to start at its
  // moment on the audio clock, which keeps time to the sample whatever the
  // page's timers do. Internet Explorer has none: there each beat of the bar
  // has an <audio> of its own, ready at its start, and a timer plays it.
  var sound = {context: null, clicks: {}, elements: null, playing: []};
  // The bar is set up this long before its first click: time for the
  // sounds to be started on a busy machine.
  var kCountInLeadMs = 150;

  function clockMs() {
    return window.performance && window.performance.now ? window.performance.now() : now();
  }

  function bytesOf(base64) {
    var text = window.atob(base64);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) {
      bytes[i] = text.charCodeAt(i);
    }
    return bytes.buffer;
  }

  // A decoded click, and where its sound begins. An MP3 decoded starts
  // with its encoder's lead-in: silence, then a quiet pre-echo of the
  // click that may last a beat's tenth. The click is timed by its sound at
  // full level: from the first sample at a quarter of its peak, less half
  // a millisecond (its attack is sharper than that).
  function decodeClick(name, base64) {
    var done = function (buffer) {
      var samples = buffer.getChannelData(0), peak = 0, first = 0, i;
      for (i = 0; i < samples.length; i++) {
        peak = Math.max(peak, Math.abs(samples[i]));
      }
      while (first < samples.length && Math.abs(samples[first]) < peak / 4) {
        first++;
      }
      first = Math.max(0, first - Math.round(buffer.sampleRate / 2000));
      sound.clicks[name] = {buffer: buffer,
                            onset: first < samples.length ? first / buffer.sampleRate : 0};
    };
    try {
      sound.context.decodeAudioData(bytesOf(base64), done, function () {});
    } catch (e) {}
  }

  function prepareSound() {
    if (sound.context || sound.elements) {
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context && setup.clicks.data) {
      try {
        sound.context = new Context();
        decodeClick('accent', setup.clicks.accentData);
        decodeClick('beat', setup.clicks.data);
        return;
      } catch (e) {
        sound.context = null;
      }
    }
    sound.elements = [];
  }

  // WebKit starts an audio context only in a moment the student (or the
  // program, through the engine) is acting: a key, a command. Asked then,
  // it runs by the time the count-in needs it. (Internet Explorer keeps
  // no sound back.)
  function wakeSound() {
    var context = sound.context;
    if (context && context.state === 'suspended' && context.resume) {
      quietly(context.resume());
    }
  }

  // A play or a resume the engine may refuse: nothing to tell.
  function quietly(started) {
    if (started && started['catch']) {
      started['catch'](function () {});
    }
  }

  // The <audio> for a beat of the bar, made once and kept at its start.
  function clickElement(index) {
    var url = index === 0 ? setup.clicks.accentUrl : setup.clicks.url;
    if (!url) {
      return null;
    }
    if (!sound.elements[index]) {
      var element = document.createElement('audio');
      element.preload = 'auto';
      element.src = url;
      element.addEventListener('ended', function () {
        element.pause();
        element.currentTime = 0;
      }, false);
      sound.elements[index] = element;
    }
    return sound.elements[index];
  }

  // Runs `then` at `atMs` on the page's clock, as closely as the page can:
  // a timer brings it near, a short wait the rest. Internet Explorer's
  // timers are coarse (about 16 ms) and come later still on a busy
  // machine, so the timer is set well before the moment.
  var kTimerEarlyMs = 45;
  function atMoment(atMs, then) {
    var near = function () {
      var until = atMs;
      while (clockMs() < until) {}
      then();
    };
    return setTimeout(near, Math.max(0, atMs - clockMs() - kTimerEarlyMs));
  }

  // The bar starts: `beat` seconds apart, the video in one beat after the
  // last click; `then` plays it.
  function startCountIn(beat, then) {
    prepareSound();
    var beats = state.countIn.beats;
    var start = clockMs() + kCountInLeadMs;
    countdown = {kind: 'count', beats: beats, beat: beat, start: start, timers: [],
                 timer: setInterval(function () {
                   if (ui && ui.countdown.firstChild.nodeValue !== String(beatNow())) {
                     drawCountdown();
                   }
                 }, 40)};
    wakeSound();
    for (var i = 0; i < beats; i++) {
      var made = clickAt(i, start + i * beat * 1000);
      if (made && made.source) {
        sound.playing.push(made.source);
      } else if (made) {
        countdown.timers.push(made.timer);
      }
    }
    var counted = countdown;
    countdown.timers.push(atMoment(start + beats * beat * 1000, function () {
      if (countdown === counted) {
        stopCountdown();
        then();
      }
    }));
    showBar();
  }

  // The click of the bar's beat `index` (0: the accent) at `atMs` on the
  // page's clock: set on the audio clock, or an <audio> on a timer where
  // the engine has no Web Audio. What stops it ({source} or {timer}); null
  // when it cannot sound (a context still held back keeps its clock
  // standing: a click set on it would come whenever it starts).
  function clickAt(index, atMs) {
    var context = sound.context;
    var click = context && context.state === 'running' &&
                sound.clicks[index === 0 ? 'accent' : 'beat'];
    if (click) {
      var source = context.createBufferSource();
      source.buffer = click.buffer;
      source.connect(context.destination);
      source.start(context.currentTime + Math.max(0, atMs - clockMs()) / 1000, click.onset);
      return {source: source};
    }
    return context ? null : {timer: atMoment(atMs, playElement(index))};
  }

  function playElement(index) {
    return function () {
      var element = clickElement(index);
      if (element) {
        quietly(element.play());
      }
    };
  }

  // The bar ends before its time (the student moved, played or paused):
  // clicks still to come are not heard.
  function stopClicks() {
    for (var i = 0; i < sound.playing.length; i++) {
      try {
        sound.playing[i].stop(0);
      } catch (e) {}
    }
    sound.playing = [];
  }

  // The beat of the bar the count is at: 1 from the first click.
  function beatNow() {
    var beat = Math.floor((clockMs() - countdown.start) / (countdown.beat * 1000));
    return Math.max(1, Math.min(countdown.beats, beat + 1));
  }
