  // The practice script's small helpers, and where the video is.
  // (One part of the script: begin.js opens the function all parts share.)

  // A place in the video as the student reads it: 1:05, 1:02:03.
  function clock(seconds) {
    var s = Math.max(0, Math.floor(seconds || 0));
    var h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60;
    s = s % 60;
    return (h > 0 ? h + ':' + (m < 10 ? '0' : '') : '') + m + ':' + (s < 10 ? '0' : '') + s;
  }
  practice.clock = clock;

  // A text of the program's with its {names} filled in, and each
  // {key.action} with that action's key as the key table names it. (The
  // program fills in no text of the room: they are all filled here.)
  function say(text, values) {
    return text.replace(/\{(key\.)?(\w+)\}/g, function (all, key, name) {
      if (key) {
        return byAction.hasOwnProperty(name) ? byAction[name].shown : all;
      }
      return values && values.hasOwnProperty(name) ? values[name] : all;
    });
  }

  function now() {
    return new Date().getTime();
  }

  function editable(node) {
    var tag = node && node.tagName ? node.tagName.toLowerCase() : '';
    return !!node && (node.isContentEditable || tag === 'input' || tag === 'textarea' ||
                      tag === 'select');
  }

  // What Space and the arrows press or move themselves: a button, a link,
  // a control a page made of its own.
  function pressable(node) {
    var tag = node && node.tagName ? node.tagName.toLowerCase() : '';
    var role = node && node.getAttribute ? String(node.getAttribute('role') || '') : '';
    return !!node && (tag === 'button' || tag === 'summary' || (tag === 'a' && !!node.href) ||
                      /^(button|link|checkbox|radio|slider|tab|menuitem|switch|option)$/
                          .test(role));
  }

  // Where a key was typed: a field inside a shadow root shows to the
  // document only as its host, so the event's own path (where the engine
  // has one) or the focus inside the shadow roots tells.
  function typedIn(event) {
    var path = event.composedPath ? event.composedPath() : null;
    var node = path && path.length > 0 ? path[0] : event.target;
    while (node && node.shadowRoot && node.shadowRoot.activeElement) {
      node = node.shadowRoot.activeElement;
    }
    return node;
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

  function hide(element) {
    element.style.setProperty('display', 'none', 'important');
  }

  function shown(element) {
    return element.style.display !== 'none';
  }

  // ---- Where the video is ------------------------------------------------

  // The video's box on the screen: its place on the page, the whole window
  // while it fills it, or, while zoomed, the place it keeps on the page.
  function videoBox() {
    if (state.fill) {
      return {left: 0, top: 0, width: document.documentElement.clientWidth,
              height: document.documentElement.clientHeight};
    }
    var r = (pin ? pin.holder : video).getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  }

  // The point of the picture under the pointer, from 0 to 1 each way; none
  // while the pointer is not over the video.
  function pointedAt() {
    if (!pointer || !video) {
      return null;
    }
    var box = videoBox();
    if (box.width <= 0 || box.height <= 0) {
      return null;
    }
    var v = state.view, mirror = state.mirrored ? -1 : 1;
    var x = v.x + mirror * ((pointer.x - box.left) / box.width - 0.5) / v.zoom;
    var y = v.y + ((pointer.y - box.top) / box.height - 0.5) / v.zoom;
    return {x: Math.max(0, Math.min(1, x)), y: Math.max(0, Math.min(1, y))};
  }
