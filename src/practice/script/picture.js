  // The practice script's look at the picture: mirror, zoom, full screen.
  // (One part of the script: begin.js opens the function all parts share.)

  var clipPath = !!(window.CSS && CSS.supports && CSS.supports('clip-path', 'inset(1px)'));

  // While zoomed, the video stands fixed over its own place on the page,
  // which an empty box of its size keeps: a video scaled where it stands
  // would make the page larger. It is cut to that place: clip-path where
  // the engine has it for every element (WebKit), clip where not (Internet
  // Explorer applies clip-path to SVG only, and clip to fixed elements).
  // WebKitGTK's player stands still for good when the video's box is made
  // anew (its position changes) while it plays: the change is made while
  // the video is paused, and it plays on two frames later.
  function whileStill(change) {
    var playing = !video.paused;
    if (playing) {
      quietPause = true;
      video.pause();
    }
    change();
    if (playing) {
      var playOn = unlessPaused(play);
      requestAnimationFrame(function () {
        requestAnimationFrame(playOn);
      });
    }
  }

  function pinned(on) {
    if (on !== !!pin) {
      whileStill(function () {
        pinnedNow(on);
      });
    } else if (pin) {
      placePinned();
    }
  }

  function pinnedNow(on) {
    if (on && !pin) {
      var look = window.getComputedStyle(video);
      var holder = make('span');
      holder.setAttribute('data-courseware', 'place');
      holder.setAttribute('aria-hidden', 'true');
      // The place stands where the video stood: in the flow, or where the
      // page put it (positioned on its own, or moved from its place).
      var placed = look.position === 'absolute' || look.position === 'relative' ||
                   look.position === 'fixed' || look.position === 'sticky';
      css(holder, {display: look.display === 'inline' ? 'inline-block' : look.display,
                   position: placed ? look.position : 'static',
                   left: placed ? look.left : 'auto', top: placed ? look.top : 'auto',
                   right: placed ? look.right : 'auto', bottom: placed ? look.bottom : 'auto',
                   width: video.offsetWidth + 'px', height: video.offsetHeight + 'px',
                   'margin-top': look.marginTop, 'margin-right': look.marginRight,
                   'margin-bottom': look.marginBottom, 'margin-left': look.marginLeft,
                   'vertical-align': look.verticalAlign, float: look.cssFloat || 'none',
                   visibility: 'hidden', padding: '0', border: '0'});
      video.parentNode.insertBefore(holder, video);
      var s = video.style;
      pin = {holder: holder, was: {position: s.position, left: s.left, top: s.top,
                                   width: s.width, height: s.height, margin: s.margin,
                                   zIndex: s.zIndex}};
    } else if (!on && pin) {
      var was = pin.was;
      for (var name in was) {
        if (was.hasOwnProperty(name)) {
          video.style[name] = was[name];
        }
      }
      pin.holder.parentNode.removeChild(pin.holder);
      pin = null;
    }
    if (pin) {
      placePinned();
    }
  }

  function placePinned() {
    if (pin) {
      var r = pin.holder.getBoundingClientRect();
      var st = video.style;
      st.position = 'fixed';
      st.left = '0px';
      st.top = '0px';
      st.width = r.width + 'px';
      st.height = r.height + 'px';
      st.margin = '0';
      st.zIndex = '2147483640';
      // A transformed box around the video holds its fixed boxes itself:
      // where the video's corner lands at (0, 0), untransformed, says how
      // far that box is from the window's corner.
      var transform = st.transform, msTransform = st.msTransform;
      st.transform = 'none';
      if ('msTransform' in st) {
        st.msTransform = 'none';
      }
      var origin = video.getBoundingClientRect();
      st.left = (r.left - origin.left) + 'px';
      st.top = (r.top - origin.top) + 'px';
      st.transform = transform;
      if ('msTransform' in st) {
        st.msTransform = msTransform;
      }
    }
  }

  function view() {
    var v = state.view;
    var zoomed = v.zoom > 1;
    // A video is zoomed once it has its first picture: its size is known
    // then (a box measured before would be the engine's stand-in), and
    // WebKitGTK's player, still loading, can stand still for good when the
    // video's box is made anew.
    if (zoomed && video.readyState < 2) {
      return;
    }
    var mine = state.mirrored || zoomed;
    if (mine && pageTransform === null) {
      pageTransform = video.style.transform || '';
    }
    pinned(zoomed && !state.fill);
    var transform = pageTransform || '', origin = '', clip = '';
    if (mine && !zoomed) {
      transform = 'scaleX(-1)';
    } else if (mine) {
      // Picture point (x, y) at the middle of the box, `zoom` times larger,
      // mirrored about the box's middle.
      var box = videoBox(), w = box.width, h = box.height, z = v.zoom;
      var m = state.mirrored ? -1 : 1;
      var e = w / 2 - m * z * v.x * w, f = h / 2 - z * v.y * h;
      transform = 'matrix(' + m * z + ',0,0,' + z + ',' + e + ',' + f + ')';
      origin = '0 0';
      var top = (v.y - 0.5 / z) * h, bottom = (v.y + 0.5 / z) * h;
      var left = (v.x - 0.5 / z) * w, right = (v.x + 0.5 / z) * w;
      clip = clipPath ? 'inset(' + top + 'px ' + (w - right) + 'px ' + (h - bottom) + 'px ' +
                        left + 'px)'
                      : 'rect(' + top + 'px, ' + right + 'px, ' + bottom + 'px, ' + left + 'px)';
    } else {
      pageTransform = null;
    }
    var s = video.style;
    s.transformOrigin = origin;
    s.transform = transform;
    if ('msTransform' in s) {
      s.msTransformOrigin = origin;
      s.msTransform = transform;
    }
    if (clipPath) {
      s.clipPath = clip;
    } else {
      s.clip = clip || 'auto';
    }
    followControls();
  }

  // Full screen is the video filling the page's window, which the program
  // makes full screen: the engine's own full screen would show the video
  // alone, without the bar.
  function fill(on) {
    if (on === state.fill) {
      return;
    }
    whileStill(function () {
      fillNow(on);
    });
    view();
    send({kind: 'fill', on: on});
    showBar();
  }

  function fillNow(on) {
    if (on) {
      pinnedNow(false);
      state.fill = true;
      pageStyle = video.style.cssText;
      pageScroll = {x: window.pageXOffset, y: window.pageYOffset};
      var s = video.style;
      s.position = 'fixed';
      s.left = '0';
      s.top = '0';
      s.width = '100%';
      s.height = '100%';
      s.maxWidth = 'none';
      s.maxHeight = 'none';
      s.margin = '0';
      s.zIndex = '2147483640';
      s.background = '#000';
      s.objectFit = 'contain';
    } else {
      state.fill = false;
      video.style.cssText = pageStyle;
      window.scrollTo(pageScroll.x, pageScroll.y);
      if (state.view.zoom > 1) {
        pinnedNow(true);
      }
    }
  }

  function fullScreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement ||
           document.msFullscreenElement || null;
  }

  function leaveEngineFullScreen() {
    var leave = document.exitFullscreen || document.webkitExitFullscreen ||
                document.msExitFullscreen;
    if (leave) {
      leave.call(document);
    }
  }

  // The video's own full-screen button: the engine shows the video alone,
  // or refuses when the program fills the window instead. Either way the
  // video fills the window.
  function engineFullScreen(event) {
    if (fullScreenElement() === video) {
      leaveEngineFullScreen();
      fill(true);
    } else if (event.type.toLowerCase().indexOf('error') >= 0 && event.target === video) {
      fill(true);
    }
  }

  // Dragging the zoomed picture looks around it, never past its edges.
  function startDrag(event) {
    if (state.view.zoom <= 1 || event.button !== 0) {
      return;
    }
    event.preventDefault();
    drag = {x: event.clientX, y: event.clientY, cx: state.view.x, cy: state.view.y};
  }

  function moveDrag(event) {
    if (!drag) {
      return;
    }
    var box = videoBox(), v = state.view, mirror = state.mirrored ? -1 : 1;
    var x = drag.cx - mirror * (event.clientX - drag.x) / (box.width * v.zoom);
    var y = drag.cy - (event.clientY - drag.y) / (box.height * v.zoom);
    v.x = Math.max(v.low, Math.min(v.high, x));
    v.y = Math.max(v.low, Math.min(v.high, y));
    view();
  }

  function endDrag() {
    if (!drag) {
      return;
    }
    drag = null;
    send({kind: 'view', x: state.view.x, y: state.view.y});
  }
