  // The practice script's playing: the loop held, seeks and plays made sure of.
  // (One part of the script: begin.js opens the function all parts share.)

  // The loop is held on a fast timer: the video's own time reports come
  // only four times a second. At its end the pass is told; with a pause
  // before each repeat the video stands at the loop's start for that long.
  function hold() {
    if (!video || countdown || state.loopStart === null || state.loopEnd === null ||
        reloadingTo !== null) {
      return;
    }
    var t = video.currentTime;
    // A loop that ends where the video does finds it ended, and paused:
    // it plays again from the loop's start.
    var ended = video.ended;
    if (t >= state.loopEnd || ended) {
      send({kind: 'pass'});
      passComing();
      // (The beat is the next pass's: the trainer's step comes from the
      // program after this.)
      if ((state.pause > 0 || state.countIn.on) && (!video.paused || ended)) {
        startCountdown(state.countIn.beatAfterPass);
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
    checkPassStart();
  }

  // The stand at the loop's start before a repeat: the pause, counted down
  // in seconds, then the count-in's bar (at `beat` seconds a click) when
  // it is on.
  function startCountdown(beat) {
    quietPause = true;
    video.pause();
    video.currentTime = state.loopStart;
    if (state.pause <= 0) {
      startCountIn(beat, play);
      return;
    }
    countdown = {kind: 'pause', until: now() + state.pause * 1000, beat: beat, timers: [],
                 timer: setInterval(tickCountdown, 100)};
    showBar();
  }

  function tickCountdown() {
    if (!countdown || countdown.kind !== 'pause') {
      return;
    }
    if (now() < countdown.until) {
      drawCountdown();
      return;
    }
    var beat = countdown.beat;
    stopCountdown();
    if (state.countIn.on) {
      startCountIn(beat, play);
    } else {
      play();
    }
  }

  function stopCountdown() {
    if (!countdown) {
      return;
    }
    clearInterval(countdown.timer);
    for (var i = 0; i < countdown.timers.length; i++) {
      clearTimeout(countdown.timers[i]);
    }
    stopClicks();
    countdown = null;
    drawCountdown();
    followMetronome();
  }

  // Not before the first picture is there: WebKitGTK's player can lose a
  // play that comes while it is still loading and a seek lands, and the
  // video then stands still. `then` runs once the video is at its place.
  // The engine may never tell the seek's end (a seek it carried out as
  // part of another, a page that swallows the event): after a few seconds
  // `then` runs all the same.
  var kSeekLatestMs = 4000;
  var seeks = 0;
  function seek(to, then) {
    var finished = false, timer = 0, going = false, mine = ++seeks;
    // (A seek while the video loads anew is where it will be.)
    var watched = !!then || reloadingTo !== null;
    if (reloadingTo !== null) {
      reloadingTo = Math.max(0, to);
    }
    var done = function () {
      if (finished) {
        return;
      }
      finished = true;
      clearTimeout(timer);
      video.removeEventListener('seeked', done, false);
      if (mine === seeks) {
        reloaded();
      }
      if (then) {
        then();
      }
    };
    var go = function () {
      video.removeEventListener('loadeddata', go, false);
      if (going) {
        return;
      }
      going = true;
      if (watched) {
        video.addEventListener('seeked', done, false);
      }
      // (Internet Explorer refuses a place while it has no data at all:
      // given up after the wait, the seek is then no seek.)
      try {
        video.currentTime = Math.max(0, to);
      } catch (e) {}
    };
    if (watched) {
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

  // Where the video is, as the student and the program are told: a video
  // loaded anew reads 0 until its seek back is done, and that is no place
  // it was ever at (a lesson left meanwhile would be picked up from 0).
  // (An engine that has no data yet has no place either, however long
  // it takes: the seek waited for is then given up, not the place.)
  var reloadingTo = null;
  function placeNow() {
    return reloadingTo !== null ? reloadingTo : video.currentTime;
  }
  function reloaded() {
    if (reloadingTo !== null && video.readyState >= 2) {
      reloadingTo = null;
    }
  }

  // The page's autoplay has yet to start the video.
  function autoplayToCome() {
    return video.autoplay && video.paused && video.played.length === 0;
  }

  // A play the script puts off until a seek or a frame is done is dropped
  // when the student pauses meanwhile: the video may already read paused
  // then (a load leaves it so without a pause event), and a play after
  // the student's pause would undo it.
  function unlessPaused(then) {
    var asked = pausesByStudent;
    return function () {
      if (pausesByStudent === asked) {
        then();
      }
    };
  }

  function pausedByStudent() {
    pausesByStudent++;
    notSurely();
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
  // though the video says it plays: its data came back at a moment the
  // engine missed, or, with a sound card, its sound stream was written far
  // ahead of where it plays (after seeks at another speed: the sound
  // server then plays silence for years, and the picture waits for it). A
  // video of the course's own files that plays yet has stood at one place
  // for two seconds is nudged, three times at most for one stand, two
  // seconds apart: first a seek a millisecond on (not to the place itself:
  // WebKit takes a seek to where the video already is as done, and its
  // player never hears of it), then the video is loaded anew, which gives
  // it a new player and a new sound stream, and plays on from its place at
  // its speed. Videos from the network are left alone: theirs may be a
  // real wait for data.
  // A seek under way is no stand, for as long as a seek may take before
  // the script goes on without its end (a busy machine can take seconds).
  var kStandStep = 0.001;
  var stand = {at: -1, since: 0, nudges: 0, timer: 0, sentTo: -1, total: 0, seekingFrom: -1};

  // (A stand outlasts a pause and a play, the script's own among them:
  // only the video moving on ends it.)
  function watchStand(on) {
    clearInterval(stand.timer);
    stand.timer = on ? setInterval(checkStand, 500) : 0;
    stand.since = now();
  }

  function checkStand() {
    var at = placeNow();
    if (video.paused || video.ended || video.readyState < 1 || video.playbackRate === 0 ||
        /^(https?|blob):/i.test(video.currentSrc)) {
      stand.since = now();
      return;
    }
    if (!video.seeking) {
      stand.seekingFrom = -1;
    } else if (stand.seekingFrom < 0) {
      stand.seekingFrom = now();
    }
    if (video.seeking && now() - stand.seekingFrom < kSeekLatestMs) {
      stand.since = now();
      return;
    }
    if (at !== stand.at) {
      // (Standing where the last nudge sent it is the same stand.)
      var nudgedOnly = stand.sentTo >= 0 && Math.abs(at - stand.sentTo) < kStandStep;
      stand.at = at;
      stand.sentTo = -1;
      if (!nudgedOnly) {
        stand.since = now();
        stand.nudges = 0;
      }
    } else if (stand.nudges < 3 && now() - stand.since >= 2000) {
      stand.nudges++;
      stand.total++;
      stand.since = now();
      if (stand.nudges === 1) {
        var end = isFinite(video.duration) ? video.duration : at + kStandStep;
        stand.sentTo = Math.min(at + kStandStep, end);
        video.currentTime = stand.sentTo;
      } else {
        reloadingTo = at;
        video.load();
        moveWithSpeed(at, state.speed, true);
      }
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
    seek(to, unlessPaused(function () {
      if (playing) {
        playSurely();
      }
    }));
  }

  function setSpeed(speed) {
    video.preservesPitch = true;
    video.webkitPreservesPitch = true;
    video.defaultPlaybackRate = speed / 100;
    video.playbackRate = speed / 100;
  }
