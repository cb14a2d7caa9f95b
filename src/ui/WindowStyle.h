#pragma once

#include <QString>

// The dark theme of the window and its pages. The window's sheet holds what
// it shows at start: its frame, the About panel and the Wallet page. Each
// other page's sheet is set on its tab when the page is built, so a start
// parses only what it shows, and every widget is matched against the rules
// of its own page only. Disabled buttons and entries are greyed.
QString windowStyleSheet();
QString accountPageStyleSheet();
QString pushPageStyleSheet();
QString deployPageStyleSheet();
QString tablePageStyleSheet();
QString checkerPageStyleSheet();
QString settingsPageStyleSheet();
