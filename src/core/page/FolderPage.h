#pragma once

#include "core/page/ThumbnailPage.h"
#include "core/settings/SettingsFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

class Big5Encoder;

// The folder page's lines before its thumbnail rows: the head, the script
// whose two functions report clicks, the form and the header bar with the
// folder's path.
void WriteFolderPageHead(PageLines& lines, const std::string& folder, Big5Encoder& encoder);
// The lines after the rows.
void WriteFolderPageTail(PageLines& lines);

// Appends one thumbnail cell per picture file of the folder, in name order,
// in rows of settings.ThumbsPerRow cells. A picture's size comes from its
// status, with no open; other files are not looked at. A big folder's later
// half is looked at by a second thread while this one looks at the first
// half. Each cell's picture joins the lines' pictures. Returns the message
// to show when the folder cannot be listed (the page then has no cells).
std::optional<std::string> ScanFolder(
    PageLines& lines, const std::string& folder, const ViewerSettings& settings, Big5Encoder& encoder);

// The whole folder page after lines: head, one cell per picture, tail.
// Returns the message to show when the folder cannot be listed.
std::optional<std::string> WriteFolderPage(PageLines& lines, const std::string& folder, const ViewerSettings& settings);

// The six lines of one cell, written in place into the page's buffer, and
// its picture.
void WriteThumbnailCell(PageLines& lines, const std::string& path, const std::string& label, std::string_view index,
    const ViewerSettings& settings, Big5Encoder& encoder);

// "name  (    12.3kb)": the size in kilobytes right-aligned in eight places.
std::string ThumbnailLabel(const std::string& name, std::int64_t size);
// The same, appended to label: a scan writes every label into one string.
void AppendThumbnailLabel(std::string& label, std::string_view name, std::int64_t size);

} // namespace tavo
