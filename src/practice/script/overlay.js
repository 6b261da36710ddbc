  // The practice script's note and countdown over the middle of the video.
  // (One part of the script: begin.js opens the function all parts share.)

  var noteWords = '', noteUntil = 0;

  function noteShown() {
    return noteWords !== '' && (noteUntil === 0 || now() < noteUntil);
  }

  function drawNote() {
    if (!ui) {
      return;
    }
    var box = videoBox();
    var visible = noteShown();
    var size = Math.max(11, Math.min(16, Math.round(box.height / 12)));
    ui.note.firstChild.nodeValue = visible ? noteWords : '';
    style(ui.note, {display: visible ? 'block' : 'none', position: 'fixed',
                    left: (box.left + box.width * 0.05) + 'px', width: (box.width * 0.9) + 'px',
                    top: (box.top + box.height * 0.3) + 'px', 'white-space': 'normal',
                    'text-align': 'center', 'font-size': size + 'px', 'line-height': '1.35',
                    padding: '6px 8px', 'border-radius': '6px',
                    background: 'rgba(20, 20, 28, 0.86)', 'pointer-events': 'none'});
  }

  function showNote(words, ms) {
    noteWords = words;
    noteUntil = ms > 0 ? now() + ms : 0;
    showBar();
    clearTimeout(noteTimer);
    if (ms > 0) {
      noteTimer = setTimeout(function () {
        noteWords = '';
        drawNote();
        if (ui.bar.style.visibility === 'hidden') {
          hideBar();
        }
      }, ms);
    }
  }

  // The seconds left of the pause before a repeat, in large digits; during
  // the count-in, the beat of its bar.
  function drawCountdown() {
    if (!ui) {
      return;
    }
    var box = videoBox();
    var shows = !countdown ? '' :
                countdown.kind === 'count' ? String(beatNow()) :
                String(Math.max(1, Math.ceil((countdown.until - now()) / 1000)));
    var size = Math.max(24, Math.round(box.height * 0.4));
    ui.countdown.firstChild.nodeValue = shows;
    style(ui.countdown, {display: countdown ? 'block' : 'none', position: 'fixed',
                         left: (box.left + box.width / 2 - size) + 'px', width: 2 * size + 'px',
                         top: (box.top + box.height / 2 - size * 0.6) + 'px',
                         height: Math.round(size * 1.2) + 'px', 'font-size': size + 'px',
                         'line-height': Math.round(size * 1.2) + 'px', 'font-weight': 'bold',
                         'text-align': 'center', color: '#fff',
                         'text-shadow': '0 0 8px rgba(0, 0, 0, 0.9)',
                         'pointer-events': 'none'});
  }
