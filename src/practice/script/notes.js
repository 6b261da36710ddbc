  // The practice script's notes of the student's own: the one-line field
  // that takes a note over the lower part of the video, and the list of the
  // lesson's notes over the video. (Their marks are on the bar's line, with
  // the chapters'.) A note is text: it reaches the page only as text nodes
  // and attributes, never as markup.
  // (One part of the script: begin.js opens the function all parts share.)

  var noteField = null;  // {box, label, input, at, wasPlaying} while it is open
  var notesList = null;  // {box, items, selected} while it is open

  function noteOpen() {
    return !!noteField;
  }

  function listOpen() {
    return !!notesList;
  }

  // Characters as the program counts them: a pair of surrogates is one.
  function characters(text) {
    return text.replace(/[\uD800-\uDBFF][\uDC00-\uDFFF]/g, '_').length;
  }

  function isKey(event, names) {
    for (var i = 0; i < names.length; i++) {
      if (event.key === names[i]) {
        return true;
      }
    }
    return false;
  }

  // The field for a note at `at` seconds: the video pauses while the
  // student writes, and plays on after, if it played before.
  function askNote(at) {
    if (!ui) {
      makeUi();
    }
    closeNotes();
    closeNoteField(false);
    var wasPlaying = !video.paused;
    if (wasPlaying) {
      quietPause = true;
      video.pause();
    }
    var box = make('div', ui.root);
    box.setAttribute('role', 'group');
    var label = make('label', box);
    label.appendChild(document.createTextNode(say(texts.noteAt, {time: clock(at)})));
    var input = make('input');
    input.type = 'text';  // before it is in the page, as for buttons
    box.appendChild(input);
    input.setAttribute('aria-label', say(texts.noteAt, {time: clock(at)}));
    input.onkeydown = function (event) {
      // Typing is the field's: neither the page nor the practice keys hear
      // it.
      ownKey(event, isKey(event, ['Enter']) ? keepNote :
                    isKey(event, ['Escape', 'Esc']) ? function () {
                      closeNoteField(true);
                    } : null);
    };
    input.onmousedown = stop;
    noteField = {box: box, label: label, input: input, at: at, wasPlaying: wasPlaying};
    showBar();
    input.focus();
  }

  function keepNote() {
    var text = noteField.input.value;
    var count = characters(text);
    if (count > setup.longestNote) {
      // Never cut: the student shortens it.
      showNote(say(texts.noteTooLong, {most: setup.longestNote, count: count}), 4000);
      return;
    }
    if (/\S/.test(text)) {
      send({kind: 'note', time: noteField.at, text: text});
    }
    closeNoteField(true);
  }

  // `playOn`: the video plays again if it played when the field opened.
  function closeNoteField(playOn) {
    if (!noteField) {
      return;
    }
    var field = noteField;
    noteField = null;
    if (field.box.parentNode) {
      field.box.parentNode.removeChild(field.box);
    }
    if (playOn && field.wasPlaying) {
      play();
    }
    showBar();
  }

  function drawNoteField() {
    if (!noteField) {
      return;
    }
    var box = videoBox();
    var size = Math.max(11, Math.min(16, Math.round(box.height / 12)));
    style(noteField.box, {display: 'block', position: 'fixed',
                          left: (box.left + box.width * 0.05) + 'px',
                          width: (box.width * 0.9) + 'px',
                          top: (box.top + box.height * 0.62) + 'px', padding: '6px 8px',
                          'border-radius': '6px', background: 'rgba(20, 20, 28, 0.9)',
                          'pointer-events': 'auto', 'font-size': size + 'px'});
    style(noteField.label, {display: 'block', 'font-size': size + 'px', 'margin-bottom': '4px',
                            color: '#ffd24d'});
    style(noteField.input, {display: 'block', width: '100%', 'font-size': size + 'px',
                            padding: '3px 5px', color: '#1c1c24', background: '#fff',
                            'border-radius': '3px', 'white-space': 'normal', cursor: 'text',
                            direction: 'inherit', 'text-align': 'start'});
  }

  // The list of the lesson's notes, by time: Up and Down move through it,
  // Enter (or a click) plays from the note, Delete removes it, Esc closes.
  function showNotes() {
    if (!ui) {
      makeUi();
    }
    closeNoteField(false);
    if (!notesList) {
      var box = make('div', ui.root);
      box.setAttribute('role', 'listbox');
      box.setAttribute('aria-label', texts.notesList);
      box.tabIndex = 0;
      box.onkeydown = listKey;
      box.onmousedown = stop;
      notesList = {box: box, items: [], selected: 0};
    }
    drawNotesList();
    showBar();
    notesList.box.focus();
  }

  function closeNotes() {
    if (!notesList) {
      return;
    }
    var list = notesList;
    notesList = null;
    if (list.box.parentNode) {
      list.box.parentNode.removeChild(list.box);
    }
    showBar();
  }

  function playFromNote(index) {
    var note = state.notes[index];
    if (!note) {
      return;
    }
    closeNotes();
    seek(note.time, unlessPaused(playSurely));
  }

  // A key of the field's or the list's own: no one else hears it, and one
  // it does something with (`action`) does only that.
  function ownKey(event, action) {
    stop(event);
    if (action) {
      if (event.preventDefault) {
        event.preventDefault();
      }
      action();
    }
  }

  function listKey(event) {
    var list = notesList;
    if (!list) {
      return;
    }
    var move = function (by) {
      return function () {
        list.selected = Math.max(0, Math.min(state.notes.length - 1, list.selected + by));
        drawNotesList();
      };
    };
    ownKey(event, isKey(event, ['ArrowDown', 'Down']) ? move(1) :
                  isKey(event, ['ArrowUp', 'Up']) ? move(-1) :
                  isKey(event, ['Enter']) ? function () {
                    playFromNote(list.selected);
                  } :
                  isKey(event, ['Delete', 'Del']) ? function () {
                    var note = state.notes[list.selected];
                    if (note) {
                      send({kind: 'removeNote', index: list.selected, time: note.time});
                    }
                  } :
                  isKey(event, ['Escape', 'Esc']) ? closeNotes : null);
  }

  // A list over the video (the notes', the takes'): under the bar and its
  // line, so that the marks stay in sight, scrolling when it is long.
  function placeList(element, box, size) {
    var barBottom = ui && shown(ui.host) ? ui.host.getBoundingClientRect().bottom : box.top;
    var top = Math.max(box.top + 4, Math.min(barBottom + 4, box.top + box.height * 0.4));
    style(element, {display: 'block', position: 'fixed', left: (box.left + box.width * 0.08) + 'px',
                    width: (box.width * 0.84) + 'px', top: top + 'px',
                    'max-height': Math.max(40, box.top + box.height * 0.96 - top) + 'px',
                    'overflow-y': 'auto', padding: '4px', 'border-radius': '6px',
                    background: GROUND, 'pointer-events': 'auto', 'font-size': size + 'px',
                    outline: 'none', 'white-space': 'normal'});
  }

  function drawNotesList() {
    if (!notesList) {
      return;
    }
    var list = notesList, box = videoBox();
    var size = Math.max(11, Math.min(16, Math.round(box.height / 12)));
    while (list.box.firstChild) {
      list.box.removeChild(list.box.firstChild);
    }
    list.items = [];
    list.selected = Math.max(0, Math.min(list.selected, state.notes.length - 1));
    placeList(list.box, box, size);
    if (state.notes.length === 0) {
      var empty = make('div', list.box);
      empty.appendChild(document.createTextNode(say(texts.noNotes)));
      style(empty, {display: 'block', padding: '4px 6px', 'font-size': size + 'px',
                    'white-space': 'normal'});
      list.box.removeAttribute('aria-activedescendant');
      return;
    }
    for (var i = 0; i < state.notes.length; i++) {
      var note = state.notes[i], chosen = i === list.selected;
      var item = make('div', list.box);
      item.id = 'corvanta-note-' + i;
      item.setAttribute('role', 'option');
      item.setAttribute('aria-selected', chosen ? 'true' : 'false');
      var time = make('span', item);
      time.appendChild(document.createTextNode(clock(note.time)));
      style(time, {'font-weight': 'bold', 'margin-right': '8px', color: chosen ? '#1c1c24' :
                   '#ffd24d', 'font-size': size + 'px', direction: 'ltr'});
      var words = make('span', item);
      words.appendChild(document.createTextNode(note.text));
      // A note in a right-to-left script reads as it was written.
      words.setAttribute('dir', 'auto');
      style(words, {'font-size': size + 'px', color: chosen ? '#1c1c24' : '#fff',
                    'white-space': 'normal', direction: 'inherit', 'unicode-bidi': 'plaintext'});
      item.onclick = (function (index) {
        return function (event) {
          stop(event);
          playFromNote(index);
        };
      }(i));
      style(item, {display: 'block', padding: '3px 6px', 'border-radius': '3px',
                   background: chosen ? '#ffd24d' : 'transparent', cursor: 'pointer',
                   'white-space': 'normal'});
      list.items.push(item);
    }
    list.box.setAttribute('aria-activedescendant', 'corvanta-note-' + list.selected);
    if (list.items[list.selected] && list.items[list.selected].scrollIntoView) {
      var r = list.items[list.selected].getBoundingClientRect();
      var outer = list.box.getBoundingClientRect();
      if (r.top < outer.top || r.bottom > outer.bottom) {
        list.items[list.selected].scrollIntoView(false);
      }
    }
  }

  function notesChanged(notes) {
    state.notes = notes;
    drawNotesList();
  }

  // What the notes look like now, for the program's own checks.
  function notesState() {
    var items = [];
    if (notesList) {
      for (var i = 0; i < state.notes.length; i++) {
        items.push(clock(state.notes[i].time) + ' ' + state.notes[i].text);
      }
    }
    return {
      field: noteField ? {label: noteField.label.firstChild.nodeValue,
                          value: noteField.input.value,
                          focused: !!ui && (ui.root.activeElement || document.activeElement) ===
                                   noteField.input} : null,
      list: notesList ? {items: items, selected: notesList.selected,
                         shown: notesList.items.length > 0 ?
                                notesList.items[notesList.selected].textContent : ''} : null
    };
  }
