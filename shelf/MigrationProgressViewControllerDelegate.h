/*
 * One callback through which the migration notice asks for the upgrade to start.
 */
#pragma once

class MigrationProgressViewControllerDelegate {
public:
    virtual ~MigrationProgressViewControllerDelegate() = default;
    virtual void migrationProgressViewControllerStartMigration() = 0;
};
