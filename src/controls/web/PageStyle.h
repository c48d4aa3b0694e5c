#pragma once

class QWebEnginePage;

namespace tavo {

// The page writes every picture at its cell's width and height; a style of
// our own, given to every document the page ever shows (a new render
// process's included), draws each one whole, undistorted and centred in that
// box. The box keeps its size, so the layout does not move, and the page's
// own bytes stay as written.
void InstallPageStyle(QWebEnginePage* page);

} // namespace tavo
