// A way for the creature to its first food, read off the board as the page
// shows it: for the page's tests that steer a game to a score.
"use strict";

const { charAt, findHead } = require("./page_screen.cjs");

// The head and a food it can reach by one straight run and one turn, over
// free cells only: { length, first, turn, second }, the two directions as
// arrow keys' names and the cell where the second one is given.
function pathToFood(screen) {
  const head = findHead(screen);
  const free = (c, r) => charAt(screen, c, r) === 0x20;
  const food = (c, r) => charAt(screen, c, r) === "O".charCodeAt(0);
  let best = null;
  for (let row = 3; row <= 24; ++row) {
    for (let column = 2; column <= 79; ++column) {
      if (!food(column, row)) continue;
      // Across first, then up or down; or up or down first, then across.
      for (const acrossFirst of [true, false]) {
        const turn = acrossFirst ? { column, row: head.row } : { column: head.column, row };
        const cells = [];
        const stepC = Math.sign(turn.column - head.column), stepR = Math.sign(turn.row - head.row);
        for (let c = head.column + stepC, r = head.row + stepR; c !== turn.column + stepC || r !== turn.row + stepR;
             c += stepC, r += stepR) {
          cells.push([c, r]);
          if (stepC === 0 && stepR === 0) break;
        }
        const stepC2 = Math.sign(column - turn.column), stepR2 = Math.sign(row - turn.row);
        for (let c = turn.column + stepC2, r = turn.row + stepR2; c !== column || r !== row; c += stepC2, r += stepR2)
          cells.push([c, r]);
        const leg1 = Math.abs(turn.column - head.column) + Math.abs(turn.row - head.row);
        const leg2 = Math.abs(column - turn.column) + Math.abs(row - turn.row);
        if (leg1 === 0 || leg2 === 0) continue;
        if (!cells.every(([c, r]) => (c === column && r === row) || free(c, r))) continue;
        if (best && best.length <= leg1 + leg2) continue;
        const key = (dc, dr) => (dc > 0 ? "ArrowRight" : dc < 0 ? "ArrowLeft" : dr > 0 ? "ArrowDown" : "ArrowUp");
        best = { length: leg1 + leg2, first: key(stepC, stepR), turn, second: key(stepC2, stepR2) };
      }
    }
  }
  return best;
}

module.exports = { pathToFood };
