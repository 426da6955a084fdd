#pragma once

#include <string>
#include <system_error>

// What the system said went wrong with a file, in French: its own text is in the language of
// the C library's locale, English on most machines.
std::string ErreurSysteme(int code);  // an errno value
std::string ErreurSysteme(const std::error_code& code);
// "quoi : " and the same: what failed, then why.
std::string ErreurSysteme(const std::string& quoi, int code);
