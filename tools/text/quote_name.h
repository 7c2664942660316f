// Names in the tool's diagnostics, quoted as coreutils 9.1's sha1sum quotes a
// file name in its messages on standard error.
#ifndef VEKIMAGER_TOOLS_QUOTE_NAME_H
#define VEKIMAGER_TOOLS_QUOTE_NAME_H

#include <string>
#include <string_view>

// NAME unchanged unless it needs quoting: it is empty, or holds a character
// that does not print, a space, any of ! " $ & ' ( ) * : ; < = > ? [ \ ^ ` |,
// starts with # or ~, or is just { or }. Then, in shell syntax:
// - "NAME" when it holds a single quote and otherwise only letters, digits,
//   spaces, printing characters beyond ASCII (or outside its space to ~, as
//   DEL where the locale prints it), and % + , - . / : @ ] _ (# and ~ too as
//   its first byte);
// - else 'NAME', each single quote written '\'' and each run of bytes that do
//   not print as $'...', a byte as \a \b \t \n \v \f \r or three octal
//   digits: a line feed then b is ''$'\n''b'. When NAME holds a single quote
//   and ends with such a byte, sha1sum starts as if inside a $'...' run (an
//   extra '' before a printing first character, no $' before a byte that
//   does not print); that is kept, so that the messages match byte for byte.
// What prints follows the C library's current locale (LC_CTYPE, set by the
// caller): under C every byte past 0x7f is escaped, under UTF-8 only the
// bytes of an invalid or incomplete sequence and of characters that
// iswprint refuses. errno is left as it was, so that a message can quote its
// name and then name the error.
std::string shell_quoted(std::string_view name);

#endif
