#pragma once
// Service settings that point both online services at the tests' loopback fakes.
#include "sharing/ServiceSettings.h"

#include <QUrl>

namespace ServiceSettingsFixture {

// The cloud file service's token, API and content addresses below `cloud`, the note service at
// `notes`; keys, secrets and names are test values.
ServiceSettings loopback(const QUrl& cloud, const QUrl& notes);

} // namespace ServiceSettingsFixture
