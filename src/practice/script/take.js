  // The practice script's part in a take (the key r): the moment each pass
  // of the loop starts, told to the program by the page's clock (it records
  // the microphone from there), and a badge over the video while a take is
  // armed or records, with its words for screen readers.
  // (One part of the script: begin.js opens the function all parts share.)

  var passPending = false;  // the loop has gone back to its start: a pass is to begin
  var recording = '';       // what the badge says; '' for none
  var badge = null;

  // The loop went back to its start (or a section was started there).
  function passComing() {
    passPending = true;
  }

  // The video plays from the loop's start: the pass began when it was at
  // the start, which the place it has reached since tells.
  function checkPassStart() {
    if (!passPending || !video || video.paused || video.seeking || state.loopStart === null) {
      return;
    }
    var past = video.currentTime - state.loopStart;
    if (past < -0.05 || past > 0.5) {
      return;
    }
    passPending = false;
    var rate = video.playbackRate > 0 ? video.playbackRate : 1;
    send({kind: 'passStart', at: clockMs() - Math.max(0, past) * 1000 / rate});
  }

  function setRecording(words) {
    recording = words;
    if (!ui) {
      makeUi();
    }
    if (!badge) {
      badge = make('div', ui.root);
      badge.setAttribute('role', 'status');
      badge.appendChild(document.createTextNode(''));
    }
    showBar();
    drawBadge();
  }

  function drawBadge() {
    if (!badge) {
      return;
    }
    var box = videoBox();
    var size = Math.max(11, Math.min(16, Math.round(box.height / 14)));
    var words = recording || hearing;
    // Under the bar while it shows, so that neither hides the other.
    var barBottom = ui && shown(ui.host) && ui.bar.style.visibility !== 'hidden' ?
                    ui.bar.getBoundingClientRect().bottom : box.top;
    var top = Math.max(box.top + size * 0.6, Math.min(barBottom + 4, box.top + box.height * 0.5));
    badge.firstChild.nodeValue = recording ? '\u25CF ' + recording : hearing ? '\u25B6 ' + hearing : '';
    badge.setAttribute('aria-label', words);
    style(badge, {display: words ? 'block' : 'none', position: 'fixed',
                  left: (box.left + size * 0.6) + 'px', top: top + 'px',
                  'max-width': (box.width - size * 2.2) + 'px', 'white-space': 'normal',
                  color: '#fff',
                  'font-size': size + 'px', 'line-height': '1.35', padding: '3px 8px',
                  'border-radius': '4px',
                  background: recording ? 'rgba(170, 20, 30, 0.9)' : 'rgba(30, 80, 170, 0.9)',
                  'pointer-events': 'none'});
  }

  function badgeShown() {
    return recording !== '' || hearing !== '';
  }

  // While a take is heard: the badge says so (in blue), the video's own
  // sound is off on the take's passes (the page's own muting comes back
  // after), and Esc ends it.
  var hearing = '';
  var pageMuted = null;

  function setHearing(words) {
    hearing = words;
    setRecording(recording);
  }

  function mute(on) {
    if (!video) {
      return;
    }
    if (on) {
      if (pageMuted === null) {
        pageMuted = video.muted;
      }
      video.muted = true;
    } else if (pageMuted !== null) {
      video.muted = pageMuted;
      pageMuted = null;
    }
  }

  function hearingKey(event, key) {
    if (hearing === '' || (key && key.action === 'hearTake') || !isKey(event, ['Escape', 'Esc'])) {
      return false;
    }
    event.preventDefault();
    event.stopPropagation();
    press(byAction.hearTake.key);
    return true;
  }

  // The lesson's takes as a list, newest first, as the program gives them:
  // Up and Down, Enter (or a click) hears one, Delete asks and then Enter
  // removes it, Esc closes.
  var takesList = null;

  function takesOpen() {
    return !!takesList;
  }

  function showTakes(rows) {
    if (!ui) {
      makeUi();
    }
    if (!takesList) {
      var box = make('div', ui.root);
      box.setAttribute('role', 'listbox');
      box.setAttribute('aria-label', texts.takesList);
      box.tabIndex = 0;
      box.onkeydown = takesKey;
      box.onmousedown = stop;
      takesList = {box: box, items: [], selected: 0, rows: rows, asking: false};
    }
    takesList.rows = rows;
    takesList.asking = false;
    drawTakes();
    showBar();
    takesList.box.focus();
  }

  function closeTakes() {
    if (!takesList) {
      return;
    }
    var list = takesList;
    takesList = null;
    if (list.box.parentNode) {
      list.box.parentNode.removeChild(list.box);
    }
    showBar();
  }

  function takesKey(event) {
    var list = takesList;
    if (!list) {
      return;
    }
    var row = list.rows[list.selected];
    // While it asks, Enter removes the take and any other key keeps it.
    if (list.asking && !isKey(event, ['Enter'])) {
      ownKey(event, function () {
        list.asking = false;
        drawTakes();
      });
      return;
    }
    var move = function (by) {
      return function () {
        list.asking = false;
        list.selected = Math.max(0, Math.min(list.rows.length - 1, list.selected + by));
        drawTakes();
      };
    };
    ownKey(event, isKey(event, ['ArrowDown', 'Down']) ? move(1) :
                  isKey(event, ['ArrowUp', 'Up']) ? move(-1) :
                  isKey(event, ['Enter']) ? function () {
                    if (!row) {
                      return;
                    }
                    if (list.asking) {
                      list.asking = false;
                      send({kind: 'removeTake', id: row.id});
                      return;
                    }
                    closeTakes();
                    send({kind: 'hearTake', id: row.id});
                  } :
                  isKey(event, ['Delete', 'Del']) ? function () {
                    if (row) {
                      list.asking = true;
                      drawTakes();
                    }
                  } :
                  isKey(event, ['Escape', 'Esc']) ? closeTakes : null);
  }

  function drawTakes() {
    if (!takesList) {
      return;
    }
    var list = takesList, box = videoBox();
    var size = Math.max(11, Math.min(16, Math.round(box.height / 12)));
    while (list.box.firstChild) {
      list.box.removeChild(list.box.firstChild);
    }
    list.items = [];
    list.selected = Math.max(0, Math.min(list.selected, list.rows.length - 1));
    placeList(list.box, box, size);
    if (list.rows.length === 0) {
      var empty = make('div', list.box);
      empty.appendChild(document.createTextNode(say(texts.noTakes)));
      style(empty, {display: 'block', padding: '4px 6px', 'font-size': size + 'px',
                    'white-space': 'normal'});
      list.box.removeAttribute('aria-activedescendant');
      return;
    }
    for (var i = 0; i < list.rows.length; i++) {
      var chosen = i === list.selected;
      var item = make('div', list.box);
      item.id = 'corvanta-take-' + i;
      item.setAttribute('role', 'option');
      item.setAttribute('aria-selected', chosen ? 'true' : 'false');
      var words = chosen && list.asking ? say(texts.removeTake) : list.rows[i].text;
      item.appendChild(document.createTextNode(words));
      item.onclick = (function (index) {
        return function (event) {
          stop(event);
          var clicked = takesList.rows[index];
          closeTakes();
          send({kind: 'hearTake', id: clicked.id});
        };
      }(i));
      style(item, {display: 'block', padding: '3px 6px', 'border-radius': '3px',
                   background: chosen ? (list.asking ? '#ff8a80' : '#ffd24d') : 'transparent',
                   color: chosen ? '#1c1c24' : '#fff', cursor: 'pointer',
                   'white-space': 'normal', 'font-size': size + 'px'});
      list.items.push(item);
    }
    list.box.setAttribute('aria-activedescendant', 'corvanta-take-' + list.selected);
  }

  function takesState() {
    if (!takesList) {
      return null;
    }
    var items = [];
    for (var i = 0; i < takesList.rows.length; i++) {
      items.push(takesList.rows[i].text);
    }
    return {items: items, selected: takesList.selected, asking: takesList.asking,
            shown: takesList.items.length > 0 ? takesList.items[takesList.selected].textContent :
                   '',
            focused: (ui.root.activeElement || document.activeElement) === takesList.box};
  }
