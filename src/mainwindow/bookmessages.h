#pragma once

#include "book/bookfiles.h"

#include <QString>

#include <optional>

namespace mainwindow {

// What a failure of the book's files is told to the user as: what failed, then the file's
// path and the reason on lines of their own.
QString FailureText(const book::Failure& failure);
// The same for a load or save that may have worked: nothing when it did.
std::optional<QString> Worded(const std::optional<book::Failure>& failure);

// Whether a failure at start-up is told as a warning (the folder is no book) rather than as
// an error.
bool IsWarning(const book::Failure& failure);

}  // namespace mainwindow
