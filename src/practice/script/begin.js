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
        byName[(k.ctrl ? 'Ctrl+' : '') + k.names[j]] = k;
      }
      byCode[(k.ctrl ? 'c' : '') + k.code + (k.shift ? 's' : '')] = k;
      if (!byAction[k.action]) {
        byAction[k.action] = k;
      }
    }
  }());

  // The student's own keys (the keys file), by the page's name of the key
  // and by its code: each key's tap and hold, the table key each presses
  // (null: the key is the page's own; undefined: not bound).
  var boundByName = {}, boundByCode = {};
  (function () {
    for (var i = 0; i < setup.bound.length; i++) {
      var b = setup.bound[i];
      var entry = boundByCode[b.code] || {tap: undefined, hold: undefined};
      entry[b.hold ? 'hold' : 'tap'] = b.key;
      boundByCode[b.code] = entry;
      for (var j = 0; j < b.lookups.length; j++) {
        boundByName[b.lookups[j]] = entry;
      }
    }
  }());

  var video = null;
  var state = {speed: 100, loopStart: null, loopEnd: null, trainer: false, mirrored: false,
               watched: false, fill: false, restored: false, sections: [], looping: 0, chapters: [], notes: [], pause: 0,
               countIn: {on: false, tempo: null, beats: 4, beat: 1, beatAfterPass: 1},
               view: {zoom: 1, x: 0.5, y: 0.5, low: 0.5, high: 0.5}};
  var ui = null;  // the bar, the note and the countdown, once made
  var hideTimer = 0, noteTimer = 0, holdTimer = 0, lastProgress = 0;
  var quietPause = false;   // a pause of the script's own, not the student's
  var pausesByStudent = 0;  // (a play the script has put off is dropped by one)
  var pageAutoplay = false; // the video's own autoplay, as the page came
  var countdown = null;     // the pause and the count-in before a repeat, while they last
  var pageControls = null;  // the video's own `controls` while they are hidden
  var pageStyle = null;     // the video's own style while it fills the window
  var pageScroll = null;
  var pageTransform = null; // the video's own transform while the script sets one
  var pin = null;           // where the zoomed video stands, while it is zoomed
  var pointer = null;       // where the pointer is over the video
  var overBar = false;      // the pointer is on the bar or its line: it stays
  var iconsMade = 0;        // (for the program's checks: the bar keeps its nodes)
  var pageLoops = false;    // the page asked for its video to loop (see start)
  var drag = null;          // a drag of the zoomed picture
  var chart = null;         // the lesson's chart, while it shows
