#pragma once

class QDBusConnection;

// Text calls over the accessibility bus whose cost in Qt's bridge grows with the numbers a client
// sends, not with the text: a range's extents (one character at a time up to the end offset) and
// an insertion (its text padded to the length given). These are answered here, bounded by the
// text; every other call goes on to the bridge. On connection, in front of the object registered
// at the bridge's path; true when they are answered here (also when they already were).
bool BoundTextCalls(const QDBusConnection& connection);
// Does so on the accessibility bus each time accessibility comes on. Installing it again does
// nothing.
void InstallBoundedTextCalls();
