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
  // What is gone, for the tests to check.
  window.__ie11Profile = [typeof Element.prototype.attachShadow, typeof window.webkit,
      typeof window.Promise, typeof window.fetch, typeof Object.assign, typeof [].find,
      typeof [].findIndex, typeof [].includes, typeof ''.includes, typeof ''.startsWith,
      typeof ''.endsWith, typeof ''.repeat, typeof document.body.closest,
      typeof document.body.append, typeof document.body.prepend, typeof document.body.remove,
      typeof document.childNodes.forEach, typeof Number.isFinite, typeof Number.isNaN,
      typeof window.CustomEvent, typeof document.documentElement.style.scale,
      typeof window.CSS].join(' ');
}());
