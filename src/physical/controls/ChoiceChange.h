#pragma once
// A list's "activated" comes also when the user picks the entry that is
// already chosen; handlers that reset or recompute something must hear only
// a choice that actually changes.
#include <functional>

class QComboBox;
class QObject;

// Runs the handler (in the context object) when the user picks another entry
// of the list than the one shown before; picking the shown entry again does
// nothing.
void ConnectChoiceChange(QComboBox* list, QObject* context, std::function<void()> handler);
