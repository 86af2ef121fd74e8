// The text services of the browser build (linked into kavo.js before the game's code): number
// symbols, locale names and case mapping from the browser's Intl and Unicode tables.
Module["kavoIntl"] = function (op, a) {
  // Unicode's White_Space characters.
  const space = "[\\t\\n\\v\\f\\r \\x85\\xa0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000]+";
  try {
    switch (op) {
      case "canonical":  // a locale id with '_' between its parts, or "" when it is no locale
        return Intl.getCanonicalLocales(a.replace(/_/g, "-"))[0].replace(/-/g, "_");
      case "symbols": {  // minus, decimal sign, ten digits (\x1e between), NaN, infinity; \x1f between
        const nf = new Intl.NumberFormat(a.replace(/_/g, "-"), {useGrouping: false});
        const parts = nf.formatToParts(-1.5);
        const part = (type, fallback) => (parts.find((p) => p.type === type) || {value: fallback}).value;
        const digits = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map((d) => nf.format(d)).join("\x1e");
        return [part("minusSign", "-"), part("decimal", "."), digits, nf.format(NaN),
                nf.format(Infinity)].join("\x1f");
      }
      case "language": {  // the English name of the language, "" when the browser knows none
        const code = a.split(/[-_]/)[0];
        const name = new Intl.DisplayNames(["en"], {type: "language", fallback: "code"}).of(code);
        return name && name !== code ? name : "";
      }
      case "lower":  // one character for one: the first of a longer mapping ("İ" → "i")
        return Array.from(a, (ch) => String.fromCodePoint(ch.toLowerCase().codePointAt(0))).join("");
      case "trim":
        return a.replace(new RegExp("^" + space, "u"), "").replace(new RegExp(space + "$", "u"), "");
    }
  } catch (e) {
    // An id that is no locale, or a browser without the service: the caller's default.
  }
  return "";
};
