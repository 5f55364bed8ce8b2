#pragma once
// The number rows of the report: a label, a colon, a number right-aligned in
// a box of its own and the number's unit in a box to the right of it. A
// number wider than its box would lose its first digits at the box's edge or
// run into the colon; its box then starts just after the colon, as wide as
// the number, and the unit moves along to the right. Where even that passes
// the row's end, number and unit share the row in proportion, each drawn
// smaller to fit (their texts shrink to fit). Ordinary numbers keep their
// places.
class CReport;

// Lays out every such row of the report's print pages, for their filled texts.
void FitNumberRows(CReport& report);
