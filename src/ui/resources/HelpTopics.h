#pragma once

// Popup help texts by context number (HID_BASE_COMMAND + command,
// HID_BASE_CONTROL + control ID); null when there is none.
const char* FindHelpPopup(unsigned context);
