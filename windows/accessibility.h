#pragma once

// Makes Qt describe the program's own widgets to screen readers: the stage
// as a window whose text is what it shows (StageAccessible), and the forms
// layer's windows and text boxes (forms::accessibleInterface). One factory
// for all of them, installed once at start-up before the first window.

void installAccessibility();
