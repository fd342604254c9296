/*
 * Builds the error page as one HTML string; WebErrorPage runs the address through EscapeHtml
 * before placing it, so markup characters in it stay text.
 */
#include "platform/webview/WebErrorPage.h"

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string WebErrorPage(std::string_view address) {
  // Escaped once for both uses; inside the quoted href an unescaped quote would end the attribute
  // early.
  const std::string shown = EscapeHtml(address);
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>无法显示网页</title></head>"
         "<body style=\"margin:16px;background:#ffffff;color:#333333;font-size:14px\">"
         "<p style=\"font-size:16px;font-weight:bold\">无法显示网页</p>"
         "<p>网站没有响应，请稍后再试，或在浏览器中打开：</p>"
         "<p><a href=\"" + shown + "\" target=\"_blank\">" + shown + "</a></p></body></html>";
}
