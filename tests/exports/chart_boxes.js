// What the browser laid out of the page's "Over time" charts, and the
// contrast of the page's texts and marks, as one JSON-able value. Run by
// html_browser_test.py through the DevTools protocol.
(() => {
  const rgb = (text) => {
    const m = text.match(/rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?\)/);
    return m ? {r: +m[1], g: +m[2], b: +m[3], a: m[4] === undefined ? 1 : +m[4]} : null;
  };
  const luminance = (c) => {
    const channel = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  const ratio = (a, b) => {
    const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  // The colour behind an element: that of the first ancestor that is
  // opaque and lies under it (a value stands above its column, not on it).
  const background = (element) => {
    const own = element.getBoundingClientRect();
    const x = own.left + own.width / 2, y = own.top + own.height / 2;
    for (let e = element; e; e = e.parentElement) {
      const c = rgb(getComputedStyle(e).backgroundColor), r = e.getBoundingClientRect();
      const under = e === document.documentElement || (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
      if (c && c.a > 0.99 && under) return c;
    }
    return matchMedia("(prefers-color-scheme: dark)").matches ? {r: 18, g: 18, b: 18} : {r: 255, g: 255, b: 255};
  };
  const box = (e) => { const r = e.getBoundingClientRect(); return {left: r.left, right: r.right, width: r.width}; };
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";

  const charts = [...document.querySelectorAll("table.trend")].map((table) => {
    const columns = [...table.querySelectorAll("tr.plots > td")].map((td) => {
      const column = td.querySelector(".column"), value = column.querySelector(".value");
      return {cell: box(td), value: shown(value) ? value.textContent : null, box: box(value),
              partial: column.classList.contains("partial"),
              pattern: getComputedStyle(column).backgroundImage};
    });
    const axes = [...table.querySelectorAll("tr.axis")].filter((row) => getComputedStyle(row).display !== "none");
    const labels = axes.map((row) => [...row.children].map((td) => {
      const label = td.querySelector(".label");
      return {text: label.innerText.replace(/\s+/g, " ").trim(), box: box(label), cell: box(td), span: td.colSpan,
              shown: shown(label)};
    }));
    const section = table.closest("section");
    const heading = section.querySelector("h3, h4");
    const note = section.querySelector(".partial-note");
    return {heading: heading ? heading.innerText : "", columns, labels,
            note: note && shown(note) ? note.innerText : null};
  });

  const texts = [...document.querySelectorAll(
      "h1, h2, h3, h4, p, caption, th, td.number, .value, .label, .scale, .partial-note, footer")]
      .filter((e) => shown(e) && e.innerText.trim() !== "")
      .map((e) => ({what: e.tagName + "." + e.className + " " + e.innerText.slice(0, 30),
                    ratio: ratio(rgb(getComputedStyle(e).color), background(e))}));
  const marks = [...document.querySelectorAll("table.trend .column:not(.empty)")].map((e) => {
    const style = getComputedStyle(e);
    const colour = e.classList.contains("partial") ? rgb(style.outlineColor) : rgb(style.backgroundColor);
    return {what: "column " + e.className, ratio: ratio(colour, background(e.parentElement))};
  });
  return {width: innerWidth, dark: matchMedia("(prefers-color-scheme: dark)").matches,
          background: getComputedStyle(document.body).backgroundColor, charts, texts, marks};
})()
