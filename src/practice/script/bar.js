  // The practice script's bar over the top of the video.
  // (One part of the script: begin.js opens the function all parts share.)

  // The bar's parts, left to right, as the program's table gives them: each
  // an action's button with its icon (a 16 x 16 path), or a part of the
  // bar's own, what it lights up for and when it gives way.
  var barParts = {};
  (function () {
    for (var i = 0; i < setup.bar.length; i++) {
      barParts[setup.bar[i].name] = setup.bar[i];
    }
  }());

  function icon(pathData, size) {
    iconsMade++;
    var svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('viewBox', '0 0 16 16');
    svg.setAttribute('width', String(size));
    svg.setAttribute('height', String(size));
    svg.setAttribute('aria-hidden', 'true');
    svg.setAttribute('focusable', 'false');
    var path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    path.setAttribute('d', pathData);
    path.setAttribute('fill', 'currentColor');
    svg.appendChild(path);
    return svg;
  }

  function button(onClick) {
    var b = make('button');
    b.type = 'button';  // before it is in the page: Internet Explorer fixes it then
    b.tabIndex = -1;    // the keys are the keyboard's way; the page keeps its own order
    b.onclick = onClick;
    // A click leaves the focus where it was: Space goes on playing and
    // pausing rather than pressing the button again.
    b.onmousedown = function (event) {
      stop(event);
      if (event.preventDefault) {
        event.preventDefault();
      }
    };
    return b;
  }

  // The bar stands over the video's top edge, away from the video's own
  // controls, in a shadow root where the engine has one, so that its
  // styles and the page's stay apart; elsewhere every element carries its
  // own styles, set so that they win.
  function makeUi() {
    var host = make('div');
    host.setAttribute('data-courseware', 'practice');
    var root = host.attachShadow ? host.attachShadow({mode: 'closed'}) : host;
    var bar = make('div', root);
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', texts.bar);
    var items = {};
    for (var i = 0; i < setup.bar.length; i++) {
      var part = setup.bar[i], name = part.name, item;
      if (part.part === 'speed') {
        item = button(click(part.action));
        item.appendChild(document.createTextNode(''));
      } else if (part.part === 'position') {
        item = make('input');
        item.type = 'range';  // before it is in the page, as for buttons
        item.min = '0';
        item.step = 'any';
        item.setAttribute('aria-label', texts.position);
        item.onchange = item.oninput = seekFromSlider;
        item.onmousedown = stop;
      } else if (part.part === 'time' || part.part === 'sections' || part.part === 'chapter') {
        item = make('span');
        if (part.part !== 'sections') {
          item.appendChild(document.createTextNode(''));
        }
      } else {
        item = button(click(part.action));
      }
      bar.appendChild(item);
      items[name] = item;
    }
    // The marks' line under the bar: the video's length, with a mark at each
    // chapter's start and at each of the student's notes.
    var chapterMarks = make('div', root);
    keepsBar(bar);
    keepsBar(chapterMarks);
    var note = make('div', root);
    note.setAttribute('role', 'status');
    note.appendChild(document.createTextNode(''));
    var count = make('div', root);
    count.setAttribute('aria-hidden', 'true');
    count.appendChild(document.createTextNode(''));
    document.body.appendChild(host);
    ui = {host: host, root: root, bar: bar, items: items, note: note, countdown: count,
          marks: [], amounts: [], chapterMarks: chapterMarks, chapters: [], notes: []};
  }

  function stop(event) {
    // A click on the bar is the bar's, not the video's or the page's.
    if (event.stopPropagation) {
      event.stopPropagation();
    }
  }

  function click(action, key) {
    return function (event) {
      if (event.preventDefault) {
        event.preventDefault();
      }
      var known = key || (byAction[action] && byAction[action].key);
      if (known) {
        press(known);
      }
    };
  }

  function seekFromSlider() {
    if (video) {
      video.currentTime = parseFloat(ui.items.position.value) || 0;
    }
  }

  // The page's own controls give way while the picture is mirrored or
  // zoomed: their time would read backwards, or they would stand over
  // the picture. The bar offers play, the position and the time instead,
  // and the page gets its controls back as it had them.
  function followControls() {
    var hideThem = state.mirrored || state.view.zoom > 1;
    if (hideThem && pageControls === null) {
      pageControls = video.controls;
      video.controls = false;
    } else if (!hideThem && pageControls !== null) {
      video.controls = pageControls;
      pageControls = null;
    }
  }

  // A node the bar shows is changed only where what it shows changes: a
  // node made anew under the pointer loses its tooltip, and the bar is drawn
  // with every tick of the video while it stands in for the page's controls.
  function labelled(element, label, pressed) {
    if (element.getAttribute('aria-label') !== label) {
      element.setAttribute('aria-label', label);
    }
    if (element.title !== label) {
      element.title = label;
    }
    var on = pressed === undefined ? null : pressed ? 'true' : 'false';
    if (on !== null && element.getAttribute('aria-pressed') !== on) {
      element.setAttribute('aria-pressed', on);
    }
  }

  // Whether `element` was last drawn from `look`; marks it drawn so.
  function drawnAs(element, look) {
    if (element.__drawnAs === look) {
      return true;
    }
    element.__drawnAs = look;
    return false;
  }

  function keepsBar(element) {
    element.onmouseenter = function () {
      overBar = true;
      clearTimeout(hideTimer);
    };
    element.onmouseleave = function () {
      overBar = false;
      clearTimeout(hideTimer);
      hideTimer = setTimeout(hideBar, 2000);
    };
  }

  function loopText() {
    if (state.loopStart !== null && state.loopEnd !== null) {
      return say(texts.loopSpan, {start: clock(state.loopStart), end: clock(state.loopEnd)});
    }
    if (state.loopStart !== null) {
      return say(texts.loopFrom, {start: clock(state.loopStart)});
    }
    return texts.loopNone;
  }

  function drawMarks(size, font) {
    var holder = ui.items.sections;
    var looping = state.looping;
    if (drawnAs(holder, JSON.stringify([state.sections, looping, size, font]))) {
      return;
    }
    while (holder.firstChild) {
      holder.removeChild(holder.firstChild);
    }
    ui.marks = [];
    for (var i = 0; i < state.sections.length; i++) {
      var s = state.sections[i];
      var mark = button(click(barParts.sections.action, String(s.number)));
      mark.appendChild(document.createTextNode(String(s.number)));
      labelled(mark, say(s.name ? texts.sectionNamed : texts.section,
                         {number: s.number, name: s.name, start: clock(s.start),
                          end: clock(s.end)}), s.number === looping);
      style(mark, {display: 'inline-block', height: size + 'px', 'line-height': size + 'px',
                   width: Math.round(size * 0.62) + 'px', 'font-size': font + 'px',
                   'font-weight': 'bold', 'text-align': 'center', cursor: 'pointer',
                   color: s.number === looping ? '#1c1c24' : '#fff',
                   background: s.number === looping ? '#ffd24d' : 'rgba(255, 255, 255, 0.16)',
                   'border-radius': '3px', margin: '0 1px'});
      holder.appendChild(mark);
      ui.marks.push({number: s.number, element: mark, looping: s.number === looping});
    }
  }

  // One line over the top of the video, never wider than it and at most a
  // fifth of its height (a little more in full screen, where there is
  // room). While the video shows its own controls, WebKit's stand in its
  // top corners, and the bar stands between them. The state (speed, loop,
  // trainer, mirror, and a pause or a zoom that is on) always shows; what
  // does not fit gives way, the least needed first (a pair together), and
  // the position takes what is left.
  // Dark enough that the bar reads over the busiest picture.
  var GROUND = 'rgba(20, 20, 28, 0.92)';
  var CORNER = 56;  // WebKit's corner buttons, with their margin
  var SLIDER = 48;  // the position at its narrowest

  // What a button lights up for, by the state's name in the bar's table.
  function lit(what) {
    return what === 'loop' ? state.loopStart !== null :
           what === 'trainer' ? state.trainer :
           what === 'mirrored' ? state.mirrored :
           what === 'watched' ? state.watched :
           what === 'fill' ? state.fill :
           what === 'pause' ? state.pause > 0 :
           what === 'zoom' ? state.view.zoom > 1 :
           what === 'countIn' ? state.countIn.on : false;
  }

  // The parts that give way, the first first, those of one rank together.
  // The sections' rank gives the pause's and the zoom's amounts, then the
  // marks one by one from the highest number; the one that loops stays.
  function giveWay() {
    var ranks = [], byRank = {}, i, j, part;
    for (i = 0; i < setup.bar.length; i++) {
      part = setup.bar[i];
      if (part.givesWay > 0 && !(part.staysWhileLit && lit(part.lights))) {
        if (!byRank.hasOwnProperty(part.givesWay)) {
          byRank[part.givesWay] = [];
          ranks.push(part.givesWay);
        }
        byRank[part.givesWay].push(part);
      }
    }
    ranks.sort(function (a, b) {
      return a - b;
    });
    var order = [];
    for (i = 0; i < ranks.length; i++) {
      var names = [];
      for (j = 0; j < byRank[ranks[i]].length; j++) {
        part = byRank[ranks[i]][j];
        if (part.part !== 'sections') {
          names.push(part.name);
          continue;
        }
        order.push(ui.amounts);
        for (var k = ui.marks.length - 1; k >= 0; k--) {
          if (!ui.marks[k].looping) {
            order.push([ui.marks[k].element]);
          }
        }
      }
      if (names.length > 0) {
        order.push(names);
      }
    }
    return order;
  }

  function drawBar() {
    var box = videoBox();
    var items = ui.items;
    var size = Math.max(12, Math.min(state.fill ? 40 : 28, Math.floor(box.height / 5)));
    var font = Math.max(9, Math.round(size * 0.45));
    var gap = Math.round(size / 6);
    var active = '#ffd24d';
    var controlsHidden = pageControls !== null;
    var corners = video.controls && !document.documentMode ? CORNER : 0;
    var room = box.width - 2 * corners;
    style(ui.host, {position: 'fixed', left: box.left + 'px', top: box.top + 'px',
                    width: box.width + 'px', height: size + 'px', 'z-index': '2147483647',
                    display: 'block', 'pointer-events': 'none',
                    'text-align': corners ? 'center' : 'left'});
    style(ui.bar, {display: 'inline-block', height: size + 'px', 'max-width': room + 'px',
                   overflow: 'hidden', background: GROUND,
                   'border-radius': corners ? '0 0 ' + Math.round(size / 4) + 'px ' +
                                              Math.round(size / 4) + 'px'
                                            : '0 0 ' + Math.round(size / 4) + 'px 0',
                   'font-size': font + 'px', 'line-height': size + 'px',
                   'pointer-events': 'auto'});
    drawMarks(size, font);
    ui.amounts = [];
    for (var i = 0; i < setup.bar.length; i++) {
      var part = setup.bar[i], name = part.name, item = items[name];
      var on = lit(part.lights);
      var visible = part.shows === 'inPlaceOfControls' ? controlsHidden :
                    part.shows === 'withoutControls' ? !video.controls :
                    part.part === 'sections' ? state.sections.length > 0 :
                    part.part === 'chapter' ? !!currentChapter() :
                    part.part === 'tempo' ? state.countIn.on || state.countIn.tempo !== null :
                    true;
      var look = {display: visible ? 'inline-block' : 'none', height: size + 'px',
                  'line-height': size + 'px', color: on ? active : '#fff',
                  'font-size': font + 'px', cursor: 'pointer', 'text-align': 'center'};
      if (part.part === 'button') {
        look['min-width'] = size + 'px';
        var playing = part.iconPlaying && !video.paused;
        var path = playing ? part.iconPlaying : part.icon;
        // A pause or a zoom that is on says how much, in short.
        var much = on && part.lights === 'pause' ? state.pause + 's' :
                   on && part.lights === 'zoom' ? state.view.zoom + '\u00d7' : '';
        if (!drawnAs(item, [path, size, font, much].join('|'))) {
          while (item.firstChild) {
            item.removeChild(item.firstChild);
          }
          item.appendChild(icon(path, Math.round(size * 0.6)));
          item.__amount = null;
          if (much) {
            var text = make('span', item);
            text.appendChild(document.createTextNode(much));
            style(text, {'font-size': font + 'px', 'font-weight': 'bold', color: active,
                         'margin-left': '2px'});
            item.__amount = text;
          }
        }
        if (item.__amount) {
          ui.amounts.push(item.__amount);
          look.padding = '0 ' + gap + 'px 0 ' + Math.round(gap / 2) + 'px';
        }
        // A button that plays and pauses says which it does now; one that
        // shows a state says it.
        var label = part.iconPlaying ? (video.paused ? texts.play : texts.pause) :
                    part.lights === 'loop' ? loopText() :
                    part.lights === 'pause' ? (on ? say(texts.pauseSeconds,
                                                        {seconds: state.pause}) :
                                               texts.pauseNone) :
                    part.lights === 'zoom' ? (on ? say(texts.zoomLevel, {zoom: state.view.zoom}) :
                                              texts.wholePicture) :
                    byAction[part.action].label;
        labelled(item, label, part.lights ? on : undefined);
      } else if (part.part === 'tempo') {
        // The count-in's tempo as at full speed (what was tapped, whatever
        // the speed then), lit while the count-in is on.
        var tempo = state.countIn.tempo;
        if (!drawnAs(item, [size, font, tempo, look.color].join('|'))) {
          while (item.firstChild) {
            item.removeChild(item.firstChild);
          }
          item.appendChild(icon(part.icon, Math.round(size * 0.6)));
          if (tempo !== null) {
            var bpm = make('span', item);
            bpm.appendChild(document.createTextNode(String(tempo)));
            style(bpm, {'font-size': font + 'px', 'font-weight': 'bold', color: look.color,
                        'margin-left': '2px'});
          }
        }
        look.padding = '0 ' + gap + 'px 0 ' + Math.round(gap / 2) + 'px';
        var named = tempo !== null ? say(texts.tempo, {tempo: tempo}) : texts.tempoNone;
        labelled(item, named, on);
        var tip = named + ', ' + say(on ? texts.countInOn : texts.countInOff,
                                     {beats: state.countIn.beats});
        if (item.title !== tip) {
          item.title = tip;
        }
      } else if (part.part === 'speed') {
        look.padding = '0 ' + gap + 'px';
        look['font-weight'] = 'bold';
        look.color = state.speed !== 100 ? active : '#fff';
        if (item.firstChild.nodeValue !== state.speed + '%') {
          item.firstChild.nodeValue = state.speed + '%';
        }
        labelled(item, say(texts.speed, {speed: state.speed}) + ' \u2013 ' +
                 byAction[part.action].label);
      } else if (part.part === 'time') {
        look.padding = '0 ' + gap + 'px';
        look.cursor = 'default';
        if (item.firstChild.nodeValue !== clock(placeNow())) {
          item.firstChild.nodeValue = clock(placeNow());
        }
      } else if (part.part === 'position') {
        look.width = SLIDER + 'px';
        look.margin = '0 ' + gap + 'px';
        item.max = String(isFinite(video.duration) ? video.duration : 0);
        item.value = String(placeNow());
      } else if (part.part === 'sections') {
        look.padding = '0 ' + Math.round(gap / 2) + 'px';
        look.cursor = 'default';
      } else if (part.part === 'chapter') {
        var chapter = currentChapter();
        look.padding = '0 ' + gap + 'px';
        look.cursor = 'default';
        look.color = '#9fd8ff';
        var chapterText = chapter ? shortly(chapter.title, 18) : '';
        if (item.firstChild.nodeValue !== chapterText) {
          item.firstChild.nodeValue = chapterText;
        }
        labelled(item, chapter ? say(texts.chapterNow, {title: chapter.title}) : '');
      }
      style(item, look);
    }
    var order = giveWay();
    for (var i = 0; i < order.length && ui.bar.scrollWidth > room; i++) {
      for (var j = 0; j < order[i].length; j++) {
        var gone = order[i][j];
        hide(typeof gone === 'string' ? items[gone] : gone);
      }
    }
    if (shown(items.position)) {
      var wider = Math.min(240, SLIDER + room - ui.bar.scrollWidth);
      items.position.style.setProperty('width', wider + 'px', 'important');
    }
    // With a marks' line under it, the bar is as wide as the line (once what
    // it holds has been measured): one dark ground for both.
    var length = isFinite(video.duration) ? video.duration : 0;
    if (length > 0 && (state.chapters.length > 0 || state.notes.length > 0)) {
      ui.bar.style.setProperty('min-width', room + 'px', 'important');
    }
    drawMarksLine(size, box.width - 2 * corners, corners);
  }

  // The chapter the video is in; none between chapters.
  function currentChapter() {
    var t = video ? placeNow() : 0, at = null;
    for (var i = 0; i < state.chapters.length; i++) {
      if (state.chapters[i].start <= t && t < state.chapters[i].end) {
        at = state.chapters[i];
      }
    }
    return at;
  }

  // A title in at most `most` characters, cut with an ellipsis.
  function shortly(text, most) {
    return text.length <= most ? text : text.substring(0, most - 1) + '\u2026';
  }

  // The marks' line: a thin slider of the video's length right under the
  // bar (as wide as the bar may be), how far the video is, a mark at each
  // chapter's start (a bar across the line) and at each note (a dot), each
  // a button named with what it marks; a click on the line or a mark plays
  // from there.
  function drawMarksLine(size, width, left) {
    var holder = ui.chapterMarks;
    var length = isFinite(video.duration) ? video.duration : 0;
    var high = Math.max(8, Math.round(size * 0.3));
    if (length <= 0 || (state.chapters.length === 0 && state.notes.length === 0)) {
      hide(holder);
      return;
    }
    ui.host.style.setProperty('height', (size + high) + 'px', 'important');
    var doneWidth = Math.round(Math.min(1, placeNow() / length) * width) + 'px';
    if (drawnAs(holder, JSON.stringify([length, state.chapters, state.notes, size, width,
                                        left]))) {
      holder.style.setProperty('display', 'block', 'important');
      if (ui.done.style.width !== doneWidth) {
        ui.done.style.setProperty('width', doneWidth, 'important');
      }
      return;
    }
    while (holder.firstChild) {
      holder.removeChild(holder.firstChild);
    }
    ui.chapters = [];
    ui.notes = [];
    style(holder, {position: 'absolute', left: left + 'px', top: size + 'px', width: width + 'px',
                   height: high + 'px', display: 'block', background: GROUND,
                   cursor: 'pointer', 'pointer-events': 'auto'});
    holder.onclick = function (event) {
      var r = holder.getBoundingClientRect();
      if (r.width > 0) {
        seek(Math.max(0, Math.min(1, (event.clientX - r.left) / r.width)) * length);
      }
    };
    holder.onmousedown = stop;
    var done = make('div', holder);
    ui.done = done;
    style(done, {position: 'absolute', left: '0', top: Math.round(high / 2) - 1 + 'px',
                 height: '2px', width: doneWidth, background: '#fff', display: 'block',
                 'pointer-events': 'none'});
    var place = function (seconds, wide) {
      var x = Math.round(Math.min(1, seconds / length) * width);
      return Math.max(0, Math.min(width - wide, x - Math.floor(wide / 2))) + 'px';
    };
    var i, mark;
    for (i = 0; i < state.chapters.length; i++) {
      var c = state.chapters[i];
      mark = button(seekTo(c.start, false));
      labelled(mark, say(texts.chapterMark, {title: c.title, start: clock(c.start),
                                             end: clock(c.end)}));
      style(mark, {position: 'absolute', left: place(c.start, 4), top: '0', width: '4px',
                   height: high + 'px', background: '#9fd8ff', 'border-radius': '1px',
                   cursor: 'pointer', display: 'block'});
      holder.appendChild(mark);
      ui.chapters.push({element: mark, start: c.start});
    }
    // The notes' dots, over the chapters' bars where they meet.
    var dot = Math.max(6, high - 2);
    for (i = 0; i < state.notes.length; i++) {
      var n = state.notes[i];
      mark = button(seekTo(n.time, true));
      labelled(mark, say(texts.noteMark, {time: clock(n.time), text: n.text}));
      style(mark, {position: 'absolute', left: place(n.time, dot),
                   top: Math.round((high - dot) / 2) + 'px', width: dot + 'px', height: dot + 'px',
                   background: '#ffd24d', 'border-radius': '50%', cursor: 'pointer',
                   display: 'block', border: '1px solid #1c1c24'});
      holder.appendChild(mark);
      ui.notes.push({element: mark, time: n.time});
    }
  }

  // `andPlay`: a note's mark plays from there; a chapter's keeps the video
  // as it is.
  function seekTo(seconds, andPlay) {
    return function (event) {
      if (event.preventDefault) {
        event.preventDefault();
      }
      stop(event);  // the mark's place, not the line's under it
      seek(seconds, andPlay ? unlessPaused(playSurely) : undefined);
    };
  }

  function showBar() {
    if (!video) {
      return;
    }
    if (!ui) {
      makeUi();
    }
    drawBar();
    drawNote();
    drawCountdown();
    drawNoteField();
    clearTimeout(hideTimer);
    hideTimer = setTimeout(hideBar, 2000);
  }

  function hideBar() {
    if (overBar) {
      return;  // read, or about to be clicked: it goes once the pointer leaves
    }
    if (ui && !noteShown() && !countdown && !noteOpen() && !listOpen() && !tunerOpen() &&
        !badgeShown() && !takesOpen()) {
      hide(ui.host);
    } else if (ui) {
      ui.bar.style.setProperty('visibility', 'hidden', 'important');
    }
  }
