  // The practice script's chart of the lesson's practice (the key i): over
  // the video, the minutes of each of the last 28 days as bars and each
  // passage's top speed per day as a line, drawn as SVG; screen readers get
  // the program's summary in words. i or Esc closes it.
  // (One part of the script: begin.js opens the function all parts share.)

  var SVG = 'http://www.w3.org/2000/svg';
  var LINE_COLOURS = ['#ffb13d', '#5fd38d', '#ff6f91', '#c9a7ff'];

  function chartOpen() {
    return !!chart;
  }

  function svg(tag, parent, attributes) {
    var element = document.createElementNS(SVG, tag);
    for (var name in attributes) {
      if (attributes.hasOwnProperty(name)) {
        element.setAttribute(name, String(attributes[name]));
      }
    }
    if (parent) {
      parent.appendChild(element);
    }
    return element;
  }

  function showChart(data) {
    if (!ui) {
      makeUi();
    }
    closeChart();
    var box = make('div', ui.root);
    box.setAttribute('role', 'img');
    box.setAttribute('aria-label', data.summary);
    box.onmousedown = stop;
    chart = {box: box, data: data, bars: [], lines: 0};
    drawChart();
    showBar();
  }

  function closeChart() {
    if (!chart) {
      return;
    }
    var shownChart = chart;
    chart = null;
    if (shownChart.box.parentNode) {
      shownChart.box.parentNode.removeChild(shownChart.box);
    }
  }

  function drawChart() {
    if (!chart) {
      return;
    }
    var data = chart.data, box = videoBox();
    var size = Math.max(10, Math.min(14, Math.round(box.height / 16)));
    var width = Math.max(120, box.width * 0.9), height = Math.max(80, box.height * 0.62);
    style(chart.box, {display: 'block', position: 'fixed',
                      left: (box.left + (box.width - width) / 2) + 'px',
                      top: (box.top + box.height * 0.3) + 'px', width: width + 'px',
                      height: height + 'px', 'border-radius': '6px',
                      background: GROUND, 'pointer-events': 'auto'});
    while (chart.box.firstChild) {
      chart.box.removeChild(chart.box.firstChild);
    }
    var picture = svg('svg', chart.box, {width: width, height: height, focusable: 'false',
                                         'aria-hidden': 'true'});
    picture.style.display = 'block';
    var legend = 0, i;
    for (i = 0; i < data.spans.length; i++) {
      for (var d = 0; d < data.spans[i].tops.length; d++) {
        if (typeof data.spans[i].tops[d] === 'number') {
          legend++;
          break;
        }
      }
    }
    // The title, and the passages' names at the right of it and under it;
    // then the top of the minutes' axis with its amount.
    var pad = size * 0.8, row = size * 1.15;
    var top = pad + size * 2.6 + Math.max(0, legend - 1) * row;
    var bottom = height - pad - size * 1.2;
    var left = pad, right = width - pad;
    var most = 0;
    for (i = 0; i < data.seconds.length; i++) {
      most = Math.max(most, data.seconds[i]);
    }
    // The minutes' axis goes up in whole minutes, at least to 5.
    var mostMinutes = Math.max(5, Math.ceil(most / 60));
    var title = svg('text', picture, {x: left, y: pad + size, fill: '#fff',
                                      'font-size': size, 'font-family': 'sans-serif'});
    title.appendChild(document.createTextNode(texts.chartName));
    var amount = svg('text', picture, {x: left, y: top - size * 0.35, fill: '#aab',
                                       'font-size': size * 0.8, 'font-family': 'sans-serif'});
    amount.appendChild(document.createTextNode(say(texts.chartMinutes, {minutes: mostMinutes})));
    svg('line', picture, {x1: left, y1: top, x2: right, y2: top, stroke: '#556',
                          'stroke-width': 1, 'stroke-dasharray': '3 3'});
    var note = svg('text', picture, {x: left, y: height - pad, fill: '#ccc',
                                     'font-size': size * 0.85, 'font-family': 'sans-serif'});
    note.appendChild(document.createTextNode(texts.chartDays));
    svg('line', picture, {x1: left, y1: bottom, x2: right, y2: bottom, stroke: '#888',
                          'stroke-width': 1});
    var step = (right - left) / data.seconds.length;
    chart.bars = [];
    chart.takeDays = 0;
    for (i = 0; i < data.seconds.length; i++) {
      var tall = (bottom - top) * Math.min(1, data.seconds[i] / (mostMinutes * 60));
      svg('rect', picture, {x: left + i * step + step * 0.15, y: bottom - tall,
                            width: step * 0.7, height: tall,
                            fill: i === data.seconds.length - 1 ? '#8fb8ff' : '#4f7fd6'});
      chart.bars.push(Math.round(tall * 10) / 10);
      // A day with a take of the student's: a red dot under its bar.
      if (data.takes && data.takes[i]) {
        svg('circle', picture, {cx: left + i * step + step / 2, cy: bottom + size * 0.45,
                                r: Math.max(2, size / 5), fill: '#ff5a5a'});
        chart.takeDays++;
      }
    }
    // A line for each passage: its top speed from 25 % at the bottom to
    // 200 % at the top; a day without a whole pass leaves a gap.
    chart.lines = 0;
    for (var s = 0; s < data.spans.length; s++) {
      var tops = data.spans[s].tops, path = '', drawn = 0;
      for (i = 0; i < tops.length; i++) {
        if (typeof tops[i] !== 'number') {
          continue;
        }
        var x = left + i * step + step / 2;
        var y = bottom - (bottom - top) * (tops[i] - 25) / 175;
        path += (drawn === 0 ? 'M' : 'L') + x.toFixed(1) + ' ' + y.toFixed(1);
        svg('circle', picture, {cx: x, cy: y, r: Math.max(2, size / 5),
                                fill: LINE_COLOURS[s % LINE_COLOURS.length]});
        drawn++;
      }
      if (drawn > 1) {
        svg('path', picture, {d: path, fill: 'none', 'stroke-width': 2,
                              stroke: LINE_COLOURS[s % LINE_COLOURS.length]});
      }
      if (drawn > 0) {
        var label = svg('text', picture, {x: right, y: pad + size + chart.lines * row,
                                          fill: LINE_COLOURS[s % LINE_COLOURS.length],
                                          'font-size': size * 0.85, 'text-anchor': 'end',
                                          'font-family': 'sans-serif'});
        label.appendChild(document.createTextNode(data.spans[s].label));
        chart.lines++;
      }
    }
  }

  // i or Esc closes the chart; other keys go on doing what they do.
  function chartKey(event, key) {
    if (!chart) {
      return false;
    }
    if ((key && key.action === 'showChart') || isKey(event, ['Escape', 'Esc'])) {
      event.preventDefault();
      event.stopPropagation();
      closeChart();
      return true;
    }
    return false;
  }

  function chartState() {
    return chart ? {summary: chart.box.getAttribute('aria-label'), bars: chart.bars,
                    lines: chart.lines, takeDays: chart.takeDays || 0,
                    today: chart.data.today, streak: chart.data.streak,
                    rect: rect(chart.box)} : null;
  }
