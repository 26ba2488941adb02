#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the public holidays that Debian's Date::Holidays::DE gives each state
# for each year from FIRST to LAST, one a line: "BY 2024-01-06 hl3k".
#   library_holidays.pl FIRST LAST
use strict;
use warnings;
use Date::Holidays::DE qw(holidays);

my ($first, $last) = @ARGV;
my @states = qw(bw by be bb hb hh he mv ni nw rp sl sn st sh th);
for my $year ($first .. $last) {
	for my $state (@states) {
		my $days = holidays(YEAR => $year, WHERE => ['common', $state], FORMAT => '%Y-%m-%d %#');
		print uc($state), " $_\n" for @$days;
	}
}
