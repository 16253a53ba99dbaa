// The style sheet of the flood report: readable on a screen, and on paper
// with tables that keep their header rows, figures and labelled values that
// do not split, and numbered pages.
#include "report/report_sections.h"

namespace flumex {

std::string_view ReportStyle() {
  // Order also decides between equal selectors within one medium: a row with both poi and jump
  // takes the grey background of jump, keeps the bold type of poi and adds italics.
  // table.results.wide outweighs table.results, so wide tables print at 7pt, not 8pt. Paper cannot
  // scroll, hence the visible overflow of .table-scroll in print. print-color-adjust asks the
  // browser to keep row and badge backgrounds it may drop when printing. The page-break properties
  // repeat the break ones for engines that know the older names. The css delimiter lets quotes and
  // parentheses stand unescaped.
  return R"css(:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 70rem; padding: 1.5rem 1.75rem 3rem;
  font: 15px/1.45 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; color: #111; background: #fff; }
header { border-bottom: 3px solid #0072B2; padding-bottom: .6rem; }
.kicker { margin: 0; text-transform: uppercase; letter-spacing: .08em; font-size: .8rem; color: #0072B2; font-weight: bold; }
h1 { margin: .1rem 0 .6rem; font-size: 1.9rem; overflow-wrap: anywhere; }
h2 { margin: 2rem 0 .6rem; font-size: 1.35rem; border-bottom: 1px solid #bbb; padding-bottom: .2rem; }
h3 { margin: 1.2rem 0 .4rem; font-size: 1.05rem; }
.columns h3 { margin-top: 0; }
dl.facts { display: grid; grid-template-columns: repeat(auto-fill, minmax(16rem, 1fr)); gap: .35rem 1.5rem; margin: 0; }
dl.facts div { min-width: 0; }
dl.facts div.wide { grid-column: 1 / -1; }
dt { font-size: .82em; color: #555; text-transform: uppercase; letter-spacing: .04em; }
dd { margin: 0; overflow-wrap: anywhere; }
.aside, .note { color: #444; }
.note { font-size: .9em; }
nav { margin: .8rem 0 0; font-size: .9rem; }
nav a { margin-right: 1rem; color: #0072B2; }
code { font-family: "DejaVu Sans Mono", monospace; font-size: .9em; overflow-wrap: anywhere; }
table.values code, table.values td:first-child { white-space: nowrap; }
.columns { display: grid; grid-template-columns: auto minmax(0, 1fr); gap: 2rem; align-items: start; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; margin: .4rem 0; }
caption { text-align: left; font-weight: bold; padding: .2rem 0 .35rem; }
th, td { padding: .22rem .5rem; border-bottom: 1px solid #ddd; vertical-align: top; text-align: left; }
thead th, thead th.num { border-bottom: 2px solid #333; font-size: .88em; vertical-align: bottom; white-space: normal; }
.num { text-align: right; white-space: nowrap; }
td.none { color: #888; }
.unit { display: block; font-weight: normal; color: #555; }
.badge { display: inline-block; white-space: nowrap; padding: 0 .35rem; border-radius: .25rem; background: #fde7c2; border: 1px solid #d99a2b; color: #6a4100; font-size: .75em; font-weight: bold; vertical-align: .08em; }
.poi-badge { background: #ffe680; border-color: #b38f00; color: #4d3d00; }
tr.poi > * { background: #fff6cc; font-weight: bold; }
tr.poi > th { white-space: nowrap; }
tr.jump > * { background: #f3f3f3; font-style: italic; }
table.results, table.sections { width: 100%; }
table.results { font-size: .92em; }
table.results.wide { font-size: .85em; }
table.results.wide th, table.results.wide td { padding: .2rem .3rem; }
thead th.group { border-bottom: 1px solid #777; text-align: left; }
td.warning-time span { display: block; white-space: nowrap; }
td.outside { color: #a33; font-weight: bold; }
p.warning { border-left: 4px solid #D55E00; padding: .3rem .6rem; background: #fbeee6; }
table.compact { font-size: .85em; }
td.level span { display: block; }
td.level span + span { color: #444; }
ul.warnings { margin: 0; padding-left: 1.2rem; }
ul.warnings li { margin-bottom: .3rem; overflow-wrap: anywhere; }
ul.warnings span.classic { display: block; font-size: .85em; color: #444; }
.table-scroll { overflow-x: auto; }
figure { margin: 1.2rem 0; break-inside: avoid; page-break-inside: avoid; }
figcaption { font-size: .9em; color: #333; margin-top: .2rem; }
svg.chart { display: block; width: 100%; height: auto; max-width: 60rem; }
.screens { display: grid; grid-template-columns: repeat(auto-fill, minmax(22rem, 1fr)); gap: 1rem; }
.screens figure { margin: 0; }
.screens img { display: block; width: 100%; height: auto; border: 1px solid #999; }
footer { margin-top: 2.5rem; border-top: 1px solid #bbb; padding-top: .5rem; font-size: .85em; color: #555; }
@page { margin: 14mm 12mm;
  @bottom-right { content: "page " counter(page) " of " counter(pages); font-size: 8pt; color: #555; } }
@media print {
  body { max-width: none; padding: 0; font-size: 9.5pt; }
  nav { display: none; }
  h2, h3, caption, dt { break-after: avoid; page-break-after: avoid; }
  dl.facts div { break-inside: avoid; page-break-inside: avoid; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  table.results { font-size: 8pt; }
  table.results.wide { font-size: 7pt; }
  .table-scroll { overflow: visible; }
  table.compact { font-size: 7pt; }
  th, td { padding: .12rem .3rem; }
  #charts, #screens { break-before: page; page-break-before: always; }
  .hydrograph-pair { break-inside: avoid; page-break-inside: avoid; }
  svg.chart { max-width: 100%; }
  .screens { grid-template-columns: 1fr 1fr; }
  tr.poi > *, tr.jump > *, .badge { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)css";
}

}  // namespace flumex
