#pragma once
// Where the application stands with the user: in front and taking input (Active), in sight but
// not taking input (Inactive), or out of sight (Background).
enum class ApplicationState { Inactive, Active, Background };
