// Word, trim, case, search and number operations on short strings. Their
// character classes are part of every source format the program reads.
// Positions are 1-based, as the source formats count.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/short_string.h"

/// Blank: 0, tab, line feed, form feed, carriage return, space.
bool IsBlank(unsigned char c);
/// Characters that end a symbol or directive word in the directive filters.
bool IsDelimiter(unsigned char c);

/// Upper-case and lower-case mapping of one character (code page 866).
unsigned char UpCase(unsigned char c);
unsigned char LoCase(unsigned char c);

/// First position at or after pos holding a non-blank, or length + 1.
size_t SkipBlanks(const ShortString& s, size_t pos);
/// First position at or after pos holding a blank, or length + 1.
size_t SkipWord(const ShortString& s, size_t pos);
/// Position of the first character of word n; 0 when there is none.
size_t WordPosition(const ShortString& s, int n);
/// Word n, or empty.
ShortString ExtractWord(const ShortString& s, int n);
/// The text without word n and the blanks after it.
ShortString DeleteWord(const ShortString& s, int n);

/// Leading spaces and tabs removed.
ShortString TrimLeft(const ShortString& s);
/// Trailing spaces and tabs removed.
ShortString TrimRight(const ShortString& s);
/// Leading and trailing spaces (character 32 only) removed.
ShortString TrimSpaces(const ShortString& s);
/// Leading spaces (character 32 only) removed.
ShortString TrimLeadingSpaces(const ShortString& s);
void UpStr(ShortString& s);
ShortString UpperCase(const ShortString& s);
void LowStr(ShortString& s);

/// Position of the first occurrence of c, 0 when absent.
size_t CharPos(unsigned char c, const ShortString& s);
/// Position of the first occurrence of a text at or after position from, 0 when absent.
size_t TextPos(std::string_view what, const ShortString& s, size_t from = 1);
/// Replaces every occurrence, left to right; true when anything was replaced.
bool ReplaceAll(ShortString& s, std::string_view search, std::string_view replacement);
/// Runs of two or more spaces outside double-quoted parts become one space.
void SqueezeSpaces(ShortString& s);
/// Length not counting the hot-key marks "~".
size_t CStrLen(const ShortString& s);

ShortString IntToStr(int32_t value);
/// Parses a decimal or $hexadecimal number; false when the text is not one.
bool ParseNumber(std::string_view text, int32_t* value);
/// The value of a number text, 0 when it is malformed.
int32_t StrToInt(std::string_view text);

/// Deletes a file, clearing a read-only attribute when that blocks it.
void EraseFile(const ShortString& name);
