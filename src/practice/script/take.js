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
    badge.firstChild.nodeValue = recording ? '\u25CF ' + recording : '';
    badge.setAttribute('aria-label', recording);
    style(badge, {display: recording ? 'block' : 'none', position: 'fixed',
                  left: (box.left + size * 0.6) + 'px', top: (box.top + size * 0.6) + 'px',
                  'max-width': (box.width - size * 1.2) + 'px', overflow: 'hidden',
                  'text-overflow': 'ellipsis', 'white-space': 'nowrap', color: '#fff',
                  'font-size': size + 'px', 'line-height': '1.35', padding: '3px 8px',
                  'border-radius': '4px', background: 'rgba(170, 20, 30, 0.9)',
                  'pointer-events': 'none'});
  }

  function badgeShown() {
    return recording !== '';
  }
