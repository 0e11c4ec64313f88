#pragma once

#include <QString>

// A new random password for an account that tarvo-mkdb makes on the server:
// 14 characters (the most the log-on takes) of letters and digits, without
// those that are easily mistaken for each other (0 O 1 l I), drawn from the
// system's source of random numbers.
QString NewPassword();
