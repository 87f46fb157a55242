#pragma once

#include <QString>

class QWidget;

// The modal error dialog: the error icon, the text (plain, scrolling where it is long, the
// dialog never taller than the screen), and the buttons "&OK" (the default) and "Cancel", in
// this order on every desktop. O, with or without Alt, answers OK. Returns 1 for OK and 2 for
// Cancel, Escape or the close button.
int ShowErrorDialog(QWidget* owner, const QString& text, const QString& caption);
