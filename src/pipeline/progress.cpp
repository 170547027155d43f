/*
 * Redraws the last character by means of a backspace, so other output between the calls would
 * break the line.
 */
#include "pipeline/progress.h"

#include <iostream>

namespace grainprop {

Spinner::Spinner(const std::string& title) { std::cout << title << '\t' << bar[0] << std::flush; }

void Spinner::advance() { std::cout << '\b' << bar[m_items++ % std::size(bar)] << std::flush; }

void Spinner::finish(const std::string& result) { std::cout << '\b' << result << std::endl; }

}  // namespace grainprop
