// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <sys/types.h>

// Started as root in another person's folder, Pensumo gives what it creates
// there to the folder's owner, who could otherwise neither lock, save nor
// clear it afterwards. Anyone else creates only files of their own, and
// nothing changes. A failure leaves the file as it is: it is still usable by
// root, and the folder's owner may delete it.
void give_to_folder_owner(const QString& created);
// The same for a file just created and still open in `folder`.
void give_to_folder_owner(int fd, const QString& folder);

// Whether a link in `folder` leads where its owner meant: not in a folder of
// another user, nor in one everyone or a group of several may write, where
// someone else may have put it to make this program read, write or delete
// elsewhere.
bool links_trusted_in(const std::filesystem::path& folder);
// Who owns `folder`, when it is another user than root running this program.
std::optional<uid_t> other_users_folder(const QString& folder);
// The user's name, or their number where the system has no name for them.
QString user_name(uid_t user);
