#include "platform/web/RememberedFile.h"

#include "platform/text/CodePage437Text.h"
#include "runtime/ProgramFailure.h"

#include <algorithm>

namespace biorhythm {

namespace {

constexpr std::size_t maximumLineLength = 255;
constexpr char endOfTextMark = 26;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

} // namespace

void RememberedFile::open(std::optional<std::string> contents)
{
    close();
    if (!contents) {
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    const std::size_t mark = contents->find(endOfTextMark);
    if (mark != std::string::npos) {
        contents->resize(mark);
    }
    contents_ = std::move(contents);
    position_ = contents_->starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
}

std::string RememberedFile::readLine()
{
    if (!contents_) {
        throw ProgramFailure(FailureCode::readPastEnd);
    }
    if (!lineEndPending_) {
        const std::string_view text = *contents_;
        if (position_ >= text.size()) {
            throw ProgramFailure(FailureCode::readPastEnd);
        }
        // Carriage returns, line feeds and code 26 are never part of a
        // longer UTF-8 character, so a line can be cut out before decoding.
        const std::size_t end = std::min(text.find_first_of("\r\n", position_), text.size());
        carried_ = codePage437FromUtf8(text.substr(position_, end - position_));
        position_ = end;
        lineEndPending_ = true;
    }
    if (carried_.size() >= maximumLineLength) {
        std::string line = carried_.substr(0, maximumLineLength);
        carried_.erase(0, maximumLineLength);
        return line;
    }
    // The line's end belongs to this line: line feeds after a carriage
    // return, or one line feed.
    const std::string_view text = *contents_;
    if (position_ < text.size()) {
        if (text[position_] == '\r') {
            ++position_;
            while (position_ < text.size() && text[position_] == '\n') {
                ++position_;
            }
        } else {
            ++position_;
        }
    } else if (carried_.empty()) {
        throw ProgramFailure(FailureCode::readPastEnd);
    }
    lineEndPending_ = false;
    std::string line;
    line.swap(carried_);
    return line;
}

void RememberedFile::close() noexcept
{
    contents_.reset();
    position_ = 0;
    carried_.clear();
    lineEndPending_ = false;
}

} // namespace biorhythm
