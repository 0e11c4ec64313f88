#pragma once

class QWidget;

// Command 32771: the Groups of Elements dialog, run modally over parent.
void RunGroupsCommand(QWidget* parent);
