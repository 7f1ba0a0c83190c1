// Shrinks one of the page's scripts for its transfer: comments and spaces go,
// and local names get short. The names the page's scripts share (their
// top-level ones) and every property name are kept as they are.
// usage: node minify.js FROM TO   (with Debian's node-terser on NODE_PATH)
"use strict";
const fs = require("fs");
const { minify } = require("terser");

const [from, to] = process.argv.slice(2);
minify(fs.readFileSync(from, "utf8"), { ecma: 2020 }).then(
  (result) => fs.writeFileSync(to, result.code),
  (error) => {
    console.error(from + ": " + error.message);
    process.exit(1);
  },
);
