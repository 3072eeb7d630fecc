#pragma once

#include <string>

namespace service {

// The phone app's page (UTF-8 HTML with its style and script inside, nothing from another
// site), with the table of the characters Shift_JIS can hold that the page checks before an
// entry is kept.
std::string PhonePage();
// Its service worker, which keeps the page for a phone without a signal.
std::string PhoneWorker();

}  // namespace service
