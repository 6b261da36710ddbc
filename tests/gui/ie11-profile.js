// Internet Explorer 11 in WebKitGTK: what IE 11 lacks is taken away before
// the practice script runs, so that the script's Windows path runs in a
// real engine. (The page's messages are off already: a view that runs its
// scripts after each load registers no handler, so there is no
// window.webkit.)
(function () {
  'use strict';
  function drop(owner, name) {
    if (!owner) {
      return;
    }
    try {
      delete owner[name];
    } catch (e) {}
    if (name in owner) {
      try {
        Object.defineProperty(owner, name, {value: undefined, configurable: true, writable: true});
      } catch (e) {}
    }
  }
  // The object that owns a property somewhere up `object`'s prototypes.
  function owner(object, name) {
    for (var o = object; o; o = Object.getPrototypeOf(o)) {
      if (Object.prototype.hasOwnProperty.call(o, name)) {
        return o;
      }
    }
    return null;
  }
  drop(Element.prototype, 'attachShadow');
  drop(window, 'webkit');
  drop(window, 'Promise');
  // No Web Audio: sounds play only in <audio>.
  drop(window, 'AudioContext');
  drop(window, 'webkitAudioContext');
  drop(window, 'OfflineAudioContext');
  drop(window, 'fetch');
  drop(Object, 'assign');
  ['find', 'findIndex', 'includes'].forEach(function (n) { drop(Array.prototype, n); });
  ['includes', 'startsWith', 'endsWith', 'repeat'].forEach(function (n) { drop(String.prototype, n); });
  ['closest', 'append', 'prepend', 'remove'].forEach(function (n) {
    drop(owner(document.createElement('div'), n), n);
  });
  drop(NodeList.prototype, 'forEach');
  drop(Number, 'isFinite');
  drop(Number, 'isNaN');
  drop(window, 'CustomEvent');
  // The CSS scale property, and the CSS object (IE 11 has no CSS.supports).
  drop(owner(document.documentElement.style, 'scale'), 'scale');
  drop(window, 'CSS');
  // A key's event path (IE 11 knows only the target).
  drop(Event.prototype, 'composedPath');

  // The mode IE 11 shows a page in, which only it tells.
  Object.defineProperty(document, 'documentMode', {value: 11, configurable: true});

  // Its own names of keys.
  var keyOfEvent = Object.getOwnPropertyDescriptor(KeyboardEvent.prototype, 'key').get;
  var ieKeyNames = {'Escape': 'Esc', 'Delete': 'Del', ' ': 'Spacebar', 'ArrowLeft': 'Left',
                    'ArrowRight': 'Right', 'ArrowUp': 'Up', 'ArrowDown': 'Down'};
  Object.defineProperty(KeyboardEvent.prototype, 'key', {configurable: true, get: function () {
    var key = keyOfEvent.call(this);
    return ieKeyNames.hasOwnProperty(key) ? ieKeyNames[key] : key;
  }});

  // Full screen only through its ms-prefixed calls and events.
  var request = Element.prototype.webkitRequestFullscreen || Element.prototype.requestFullscreen;
  var exit = Document.prototype.webkitExitFullscreen || Document.prototype.exitFullscreen;
  var shownFull = (Object.getOwnPropertyDescriptor(Document.prototype, 'fullscreenElement') ||
                   Object.getOwnPropertyDescriptor(Document.prototype,
                                                   'webkitFullscreenElement')).get;
  ['requestFullscreen', 'webkitRequestFullscreen', 'webkitRequestFullScreen'].forEach(
      function (n) { drop(owner(document.body, n), n); });
  ['exitFullscreen', 'webkitExitFullscreen', 'webkitCancelFullScreen', 'fullscreenElement',
   'webkitFullscreenElement', 'webkitCurrentFullScreenElement', 'fullscreenEnabled',
   'webkitFullscreenEnabled', 'webkitIsFullScreen', 'fullscreen'].forEach(
      function (n) { drop(owner(document, n), n); });
  Element.prototype.msRequestFullscreen = function () {
    request.call(this);
  };
  Document.prototype.msExitFullscreen = function () {
    exit.call(this);
  };
  Object.defineProperty(Document.prototype, 'msFullscreenElement', {configurable: true,
    get: function () { return shownFull.call(this); }});
  // The engine's events by IE's names: one for each change.
  [['fullscreenchange', 'MSFullscreenChange'], ['fullscreenerror', 'MSFullscreenError'],
   ['webkitfullscreenchange', null], ['webkitfullscreenerror', null]].forEach(function (names) {
    window.addEventListener(names[0], function (event) {
      event.stopImmediatePropagation();
      if (names[1]) {
        var ie = document.createEvent('Event');
        ie.initEvent(names[1], true, false);
        (event.target || document).dispatchEvent(ie);
      }
    }, true);
  });

  // play() gives nothing back: IE 11 has no promises.
  var playMedia = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    var started = playMedia.call(this);
    if (started && started['catch']) {
      started['catch'](function () {});
    }
  };

  // No scale, also through a style's whole text.
  var styleText = Object.getOwnPropertyDescriptor(CSSStyleDeclaration.prototype, 'cssText');
  Object.defineProperty(CSSStyleDeclaration.prototype, 'cssText', {configurable: true,
    get: function () { return styleText.get.call(this); },
    set: function (text) {
      styleText.set.call(this, String(text).replace(/(^|;)\s*scale\s*:[^;]*/gi, '$1'));
    }});
  var setProperty = CSSStyleDeclaration.prototype.setProperty;
  CSSStyleDeclaration.prototype.setProperty = function (name) {
    if (String(name).toLowerCase() !== 'scale') {
      setProperty.apply(this, arguments);
    }
  };

  // What is gone, for the tests to check.
  window.__ie11Profile = [typeof Element.prototype.attachShadow, typeof window.webkit,
      typeof window.Promise, typeof window.fetch, typeof Object.assign, typeof [].find,
      typeof [].findIndex, typeof [].includes, typeof ''.includes, typeof ''.startsWith,
      typeof ''.endsWith, typeof ''.repeat, typeof document.body.closest,
      typeof document.body.append, typeof document.body.prepend, typeof document.body.remove,
      typeof document.childNodes.forEach, typeof Number.isFinite, typeof Number.isNaN,
      typeof window.CustomEvent, typeof document.documentElement.style.scale,
      typeof window.CSS, typeof document.body.requestFullscreen,
      typeof document.body.webkitRequestFullscreen, typeof document.exitFullscreen,
      typeof document.webkitExitFullscreen, typeof Event.prototype.composedPath].join(' ');
  // What IE 11 does its own way.
  window.__ie11Ways = (function () {
    var box = document.createElement('div');
    box.style.cssText = 'scale: 2; color: red';
    return [document.documentMode, typeof document.createElement('video').play(),
            box.style.cssText, new KeyboardEvent('keydown', {key: 'Escape'}).key,
            new KeyboardEvent('keydown', {key: 'Delete'}).key,
            typeof document.body.msRequestFullscreen].join(' | ');
  }());
}());
