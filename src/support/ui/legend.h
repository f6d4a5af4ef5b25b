// The two key-legend rows at the bottom of the screen.
#pragma once

namespace ui {

// Writes the two rows (blank-filled to 80 columns) on the background's last
// two rows; rows the screen does not have are skipped. Nothing is sent when
// these rows are already the ones shown.
void show_legend(const char *upper, const char *lower);
// Something wrote over the legend rows: the next show_legend redraws.
void legend_invalidate();

}  // namespace ui
