/*
 * Turns one settings entry into a checked number: the UTF-16 text is converted to UTF-8 and parsed
 * with std::from_chars, which ignores the locale.
 */
#pragma once
// A decimal entry of the settings file within [low, high], or nothing.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/ProfileFile.h"
#include "platform/win32/Utf.h"

template <typename T>
std::optional<T> ParameterNumber(const ProfileFile& file, std::u16string_view section, std::u16string_view name,
                                 T low, T high) {
  const std::optional<std::u16string> text = file.GetValue(section, name);
  if (!text) return std::nullopt;
  const std::string digits = Utf8FromUtf16(*text);
  T value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be the number: "12x" stops the parse before the end and gives nothing, as
  // does an empty text.
  if (error != std::errc() || end != digits.data() + digits.size() || value < low || value > high) return std::nullopt;
  return value;
}
