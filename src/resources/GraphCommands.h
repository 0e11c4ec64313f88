#pragma once

// The command numbers and the help context of the line graph pane.
namespace GraphCommand {
// The framework's commands the graph answers.
constexpr unsigned Help = 57670;         // F1: help on the active pane
constexpr unsigned NextPane = 57680;     // F6
constexpr unsigned PreviousPane = 57681; // Shift+F6

// Pictures of the graph: the clipboard at the window's size or at a size
// the user gives, and a PNG or SVG file.
constexpr unsigned CopyGraph = 32870;
constexpr unsigned CopyGraphAtSize = 32871;
constexpr unsigned SaveGraphImage = 32872;
constexpr unsigned FirstImageCommand = CopyGraph;
constexpr unsigned LastImageCommand = SaveGraphImage;

// Help topic of the pane (the resource base plus the pane's number).
constexpr unsigned HelpContext = 0x20077;
} // namespace GraphCommand
