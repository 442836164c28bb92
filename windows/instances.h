#pragma once

// The program's single main window, created and loaded on first reference,
// with the draw and About windows that it owns; the keyboard that all the
// windows read, made with the main window; the program's random sequence;
// and the draw's results, which outlive the draw window. A window that has
// been unloaded is loaded afresh by its next reference.

class Form1;
class form2;
class Form3;

namespace draw {
class Random;
class Results;
} // namespace draw

namespace instances {

::Form1 &Form1();
// The main window's draw and About windows; each loads the main window first.
::form2 &form2();
::Form3 &Form3();

// The loaded window, or null; never loads one.
[[nodiscard]] ::Form1 *loadedForm1();
[[nodiscard]] ::form2 *loadedform2();
[[nodiscard]] ::Form3 *loadedForm3();

[[nodiscard]] draw::Random &random();

// The draw's results for the whole run.
[[nodiscard]] draw::Results &results();

// Destroys every window without running its handlers and the keyboard,
// forgets the results, and seeds a new random sequence from
// std::random_device: the end of the program, or a fresh start in a test.
void reset();

} // namespace instances
